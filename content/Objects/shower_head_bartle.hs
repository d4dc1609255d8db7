<?xml version="1.0" encoding="UTF-8"?>
<!-- The second character's shower. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-0.8 -0.6"/>
      <Point pos="0.8 -0.6"/>
      <Point pos="0.8 0.6"/>
      <Point pos="-0.8 0.6"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Sprites/Objects/shower_head_bartle.sprite" pos="0 0" angle="0" gridSize="1.6 1.2" sizeRefAnim="show"/>
    <!-- The mouth, on the side it pours from. -->
    <Sprite filename="/Sprites/Objects/spout_mouth.sprite" pos="0 -0.5" angle="0" gridSize="1.2 0.2" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="spout"/>
    <Property name="SpoutType" value="openspout"/>
    <Property name="ParticlesPerSecond" value="30"/>
    <Property name="ExpulsionAngle" value="-90"/>
    <Property name="ExpulsionAngleVariation" value="8"/>
    <Property name="OffsetToMouth" value="0 -0.8"/>
    <Property name="ParticleSpeed" value="4"/>
    <Property name="NoCutHole" value="1"/>
  </DefaultProperties>
</InteractiveObject>
