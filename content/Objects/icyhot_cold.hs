<?xml version="1.0"?>
<!-- A block of ice: hot fluid melts it. -->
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
    <Property name="TemperatureType" value="cold"/>
    <Property name="ObjectType" value="block"/>
  </DefaultProperties>
</InteractiveObject>
