<?xml version="1.0"?>
<!-- A drain: fluid that reaches its mouth is passed on to its connected spout. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-0.5 -0.5"/>
      <Point pos="0.5 -0.5"/>
      <Point pos="0.5 0.1"/>
      <Point pos="-0.5 0.1"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Sprites/Objects/mystery_drain.sprite" pos="0 -0.2" angle="0" gridSize="1 0.6" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="spout"/>
    <Property name="SpoutType" value="drain"/>
    <Property name="OffsetToMouth" value="0 0.2"/>
    <Property name="Interactive" value="0"/>
    <Property name="IsMysterious" value="1"/>
  </DefaultProperties>
</InteractiveObject>
