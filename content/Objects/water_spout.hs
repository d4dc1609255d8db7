<?xml version="1.0" encoding="UTF-8"?>
<!-- A spring that never runs dry. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-0.8 -0.8"/>
      <Point pos="0.8 -0.8"/>
      <Point pos="0.8 0.8"/>
      <Point pos="-0.8 0.8"/>
    </Shape>
  </Shapes>
  <DefaultProperties>
    <Property name="SpoutType" value="openspout"/>
    <Property name="FluidType" value="rodur"/>
    <Property name="ParticlesPerSecond" value="20"/>
    <Property name="ExpulsionAngle" value="-90"/>
    <Property name="ExpulsionAngleVariation" value="10"/>
    <Property name="OffsetToMouth" value="0 -1"/>
    <Property name="ParticleSpeed" value="3"/>
    <Property name="Blockable" value="1"/>
    <Property name="OffsetToBlock" value="0 -0.4"/>
  </DefaultProperties>
</InteractiveObject>
