<?xml version="1.0"?>
<!-- The first character's shower: the level's goal spout. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-0.4 -0.4"/>
      <Point pos="0.4 -0.4"/>
      <Point pos="0.4 0.4"/>
      <Point pos="-0.4 0.4"/>
    </Shape>
  </Shapes>
  <DefaultProperties>
    <Property name="SpoutType" value="openspout"/>
    <Property name="Goal" value="1"/>
    <Property name="GoalPreset" value="Tobble"/>
    <Property name="OffsetToMouth" value="0 -0.5"/>
    <Property name="ExpulsionAngle" value="-90"/>
    <Property name="ParticleSpeed" value="2"/>
  </DefaultProperties>
</InteractiveObject>
