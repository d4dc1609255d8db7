<?xml version="1.0"?>
<!-- A duck that fills with clean water. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="0.5 0"/>
      <Point pos="0.4045 0.2939"/>
      <Point pos="0.1545 0.4755"/>
      <Point pos="-0.1545 0.4755"/>
      <Point pos="-0.4045 0.2939"/>
      <Point pos="-0.5 0"/>
      <Point pos="-0.4045 -0.2939"/>
      <Point pos="-0.1545 -0.4755"/>
      <Point pos="0.1545 -0.4755"/>
      <Point pos="0.4045 -0.2939"/>
    </Shape>
  </Shapes>
  <DefaultProperties>
    <Property name="StarType" value="normal"/>
    <Property name="AllowedFluid" value="Rodur"/>
  </DefaultProperties>
</InteractiveObject>
