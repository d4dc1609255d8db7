<?xml version="1.0" encoding="UTF-8"?>
<!-- A shower head that sweeps across its width. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1.2 -0.5"/>
      <Point pos="1.2 -0.5"/>
      <Point pos="1.2 0.5"/>
      <Point pos="-1.2 0.5"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Sprites/Objects/sprinkler_head.sprite" pos="0 0" angle="0" gridSize="2.4 1" sizeRefAnim="show"/>
    <!-- The mouth, on the side it pours from. -->
    <Sprite filename="/Sprites/Objects/spout_mouth.sprite" pos="0 -0.4" angle="0" gridSize="2 0.2" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="spout"/>
    <Property name="SpoutType" value="openspout"/>
    <Property name="FluidType" value="rodur"/>
    <Property name="ParticlesPerSecond" value="30"/>
    <Property name="ExpulsionAngle" value="-90"/>
    <Property name="OffsetToMouth" value="0 -0.6"/>
    <Property name="ParticleSpeed" value="2"/>
    <Property name="SprinklerWidth" value="2"/>
    <Property name="SprinklerSteps" value="5"/>
  </DefaultProperties>
</InteractiveObject>
