<?xml version="1.0"?>
<!-- An open spout pouring clean water without end. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-0.4 -0.4"/>
      <Point pos="0.4 -0.4"/>
      <Point pos="0.4 0.4"/>
      <Point pos="-0.4 0.4"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Sprites/Objects/spout_nozzle.sprite" pos="0 0" angle="0" gridSize="0.8 0.8" sizeRefAnim="show"/>
    <!-- The mouth, on the side it pours from. -->
    <Sprite filename="/Sprites/Objects/spout_mouth.sprite" pos="0 -0.3" angle="0" gridSize="0.6 0.3" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="spout"/>
    <Property name="SpoutType" value="openspout"/>
    <Property name="FluidType" value="Rodur"/>
    <Property name="NumberParticles" value="-1"/>
    <Property name="OffsetToMouth" value="0 -0.5"/>
    <Property name="ExpulsionAngle" value="-90"/>
    <Property name="ParticleSpeed" value="4"/>
    <Property name="ParticlesPerSecond" value="30"/>
  </DefaultProperties>
</InteractiveObject>
