<?xml version="1.0" encoding="UTF-8"?>
<!-- A converter that turns what passes its spout into water. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1 -1"/>
      <Point pos="1 -1"/>
      <Point pos="1 1"/>
      <Point pos="-1 1"/>
    </Shape>
  </Shapes>
  <DefaultProperties>
    <Property name="ConverterType" value="static"/>
    <Property name="FluidType" value="rodur"/>
  </DefaultProperties>
</InteractiveObject>
