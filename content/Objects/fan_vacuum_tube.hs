<?xml version="1.0"?>
<!-- A tube piece that a vacuum fan pumps through; fluid slides along it. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-0.5 -0.2"/>
      <Point pos="0.5 -0.2"/>
      <Point pos="0.5 0.2"/>
      <Point pos="-0.5 0.2"/>
    </Shape>
  </Shapes>
  <DefaultProperties>
    <Property name="Interactive" value="0"/>
  </DefaultProperties>
</InteractiveObject>
