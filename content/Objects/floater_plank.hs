<?xml version="1.0"?>
<!-- A plank that floats: a ring of eight points, braced corner to corner; the strip repeats its ends so that it stands alone in the batch. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1 0.15"/>
      <Point pos="-0.85 0.3"/>
      <Point pos="0.85 0.3"/>
      <Point pos="1 0.15"/>
      <Point pos="1 -0.15"/>
      <Point pos="0.85 -0.3"/>
      <Point pos="-0.85 -0.3"/>
      <Point pos="-1 -0.15"/>
    </Shape>
  </Shapes>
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
    <Property name="InternalSpring0" value="0 4 400 1"/>
    <Property name="InternalSpring1" value="3 7 400 1"/>
    <Property name="InternalSpring2" value="1 5 400 1"/>
    <Property name="InternalSpring3" value="2 6 400 1"/>
    <Property name="PointMass" value="1"/>
    <Property name="BuoyancyScalar" value="80"/>
  </DefaultProperties>
</InteractiveObject>
