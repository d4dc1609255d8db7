<?xml version="1.0" encoding="UTF-8"?>
<!-- A drain that swallows whatever reaches it. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1 -1"/>
      <Point pos="1 -1"/>
      <Point pos="1 1"/>
      <Point pos="-1 1"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Sprites/Objects/drain_grate.sprite" pos="0 0" angle="0" gridSize="2 2" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="spout"/>
    <Property name="SpoutType" value="drain"/>
  </DefaultProperties>
</InteractiveObject>
