<?xml version="1.0"?>
<!-- A mystery cave that lets fluid out when it is revealed. -->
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
    <Property name="Type" value="mysterycave"/>
    <Property name="Interactive" value="0"/>
  </DefaultProperties>
</InteractiveObject>
