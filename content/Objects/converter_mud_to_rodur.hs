<?xml version="1.0"?>
<!-- A filter that turns mud into clean water. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-0.5 -0.5"/>
      <Point pos="0.5 -0.5"/>
      <Point pos="0.5 0.5"/>
      <Point pos="-0.5 0.5"/>
    </Shape>
  </Shapes>
  <DefaultProperties>
    <Property name="FluidType0" value="Rodur"/>
    <Property name="Interactive" value="1"/>
  </DefaultProperties>
</InteractiveObject>
