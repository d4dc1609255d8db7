<?xml version="1.0"?>
<!-- A square block of dirt whose mystery is revealed when it is dug. -->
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
