<?xml version="1.0"?>
<!-- A cave of the mystery levels, its low slope. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-0.5 -0.5"/>
      <Point pos="0.5 -0.5"/>
      <Point pos="-0.5 0"/>
    </Shape>
  </Shapes>
  <DefaultProperties>
    <Property name="Type" value="mysterycave"/>
    <Property name="Interactive" value="0"/>
  </DefaultProperties>
</InteractiveObject>
