<?xml version="1.0"?>
<!-- A tube piece that a vacuum fan pumps through; fluid slides along it. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-0.5 -0.2"/>
      <Point pos="0.5 -0.2"/>
      <Point pos="0.5 0.2"/>
      <Point pos="-0.5 0.2"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Sprites/Objects/vacuum_tube.sprite" pos="0 0" angle="0" gridSize="1 0.4" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Interactive" value="0"/>
  </DefaultProperties>
</InteractiveObject>
