<?xml version="1.0" encoding="UTF-8"?>
<!-- A tap the player holds open. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-0.8 -0.8"/>
      <Point pos="0.8 -0.8"/>
      <Point pos="0.8 0.8"/>
      <Point pos="-0.8 0.8"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Sprites/Objects/touch_spout.sprite" pos="0 0" angle="0" gridSize="1.6 1.6" sizeRefAnim="show"/>
    <!-- The mouth, on the side it pours from, and the valve that turns while it is held open. -->
    <Sprite filename="/Sprites/Objects/spout_mouth.sprite" pos="0 -0.7" angle="0" gridSize="0.8 0.3" sizeRefAnim="show"/>
    <Sprite filename="/Sprites/Objects/spout_valve.sprite" pos="0 0" angle="0" gridSize="1.2 0.3" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="spout"/>
    <Property name="SpoutType" value="touchspout"/>
    <Property name="FluidType" value="rodur"/>
    <Property name="ParticlesPerSecond" value="30"/>
    <Property name="ExpulsionAngle" value="-90"/>
    <Property name="OffsetToMouth" value="0 -1"/>
    <Property name="ParticleSpeed" value="3"/>
    <Property name="ValveIndex" value="2"/>
  </DefaultProperties>
</InteractiveObject>
