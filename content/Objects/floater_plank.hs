<?xml version="1.0"?>
<!-- A plank that floats: a ring of eight points, braced corner to corner; the strip repeats its ends so that it stands alone in the batch.
     A pool holds about one particle in two square units and pushes each one out of the plank as soon as it enters, so
     the plank rarely has more than one inside: it is made five cells long, light, and lifted by every contact. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-2 0.3"/>
      <Point pos="-1.7 0.6"/>
      <Point pos="1.7 0.6"/>
      <Point pos="2 0.3"/>
      <Point pos="2 -0.3"/>
      <Point pos="1.7 -0.6"/>
      <Point pos="-1.7 -0.6"/>
      <Point pos="-2 -0.3"/>
    </Shape>
  </Shapes>
  <!-- Hidden from the plain sprite pass: the picture only shows stretched over the points. -->
  <Sprites>
    <Sprite filename="/Sprites/Objects/floater_plank.sprite" pos="0 0" angle="0" gridSize="4 1.2" sizeRefAnim="show" visible="false"/>
  </Sprites>
  <UVs>
    <UV pos="0 0.25"/>
    <UV pos="0.075 0"/>
    <UV pos="0.925 0"/>
    <UV pos="1 0.25"/>
    <UV pos="1 0.75"/>
    <UV pos="0.925 1"/>
    <UV pos="0.075 1"/>
    <UV pos="0 0.75"/>
  </UVs>
  <VertIndices>
    <Vert index="0"/>
    <Vert index="0"/>
    <Vert index="1"/>
    <Vert index="7"/>
    <Vert index="2"/>
    <Vert index="6"/>
    <Vert index="3"/>
    <Vert index="5"/>
    <Vert index="4"/>
    <Vert index="4"/>
  </VertIndices>
  <DefaultProperties>
    <Property name="Type" value="floater"/>
    <Property name="InternalSpring0" value="0 4 400 1"/>
    <Property name="InternalSpring1" value="3 7 400 1"/>
    <Property name="InternalSpring2" value="1 5 400 1"/>
    <Property name="InternalSpring3" value="2 6 400 1"/>
    <Property name="PointMass" value="1"/>
    <Property name="GravityScale" value="0.5"/>
    <Property name="BuoyancyFactorMin" value="0"/>
    <Property name="BuoyancyScalar" value="200"/>
  </DefaultProperties>
</InteractiveObject>
