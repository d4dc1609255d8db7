<?xml version="1.0"?>
<!-- A wall that fouls water into mud and crumbles two seconds after the first touch. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="0.5 0.5"/>
      <Point pos="0.5 -0.5"/>
      <Point pos="-0.5 -0.5"/>
      <Point pos="-0.5 0.5"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Sprites/Objects/dirty_wall.sprite" pos="0 0" angle="0" gridSize="1 1" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="dirtywall"/>
    <Property name="ParticleArea" value="1 1"/>
    <Property name="Interactive" value="0"/>
  </DefaultProperties>
</InteractiveObject>
