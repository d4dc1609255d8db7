<?xml version="1.0"?>
<!-- An icicle: steam touching it drips back as water. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="0.3 0.6"/>
      <Point pos="0.3 -0.2"/>
      <Point pos="0 -0.6"/>
      <Point pos="-0.3 -0.2"/>
      <Point pos="-0.3 0.6"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Sprites/Objects/icicle_glow.sprite" pos="0 0" angle="0" gridSize="0.9 1.5" sizeRefAnim="show"/>
    <Sprite filename="/Sprites/Objects/icicle.sprite" pos="0 0" angle="0" gridSize="0.6 1.3" sizeRefAnim="ICICLE_IDLE"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="icyhot"/>
    <Property name="TemperatureType" value="cold"/>
    <Property name="ObjectType" value="icicle"/>
    <Property name="ParticlesPerSecond" value="4"/>
    <Property name="ParticleSpeed" value="1"/>
    <Property name="SpawnOffset0" value="0 -0.7"/>
    <Property name="OffsetVariation" value="0.1"/>
    <Property name="Interactive" value="0"/>
  </DefaultProperties>
</InteractiveObject>
