<?xml version="1.0" encoding="UTF-8"?>
<!-- A Y-junction the player flips between its left and right branch. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1.2 -1.2"/>
      <Point pos="1.2 -1.2"/>
      <Point pos="1.2 1.2"/>
      <Point pos="-1.2 1.2"/>
    </Shape>
  </Shapes>
  <DefaultProperties>
    <Property name="YSwitchPosition" value="1"/>
    <Property name="FirstLeftSpout" value="0"/>
    <Property name="FirstRightSpout" value="1"/>
    <Property name="LightDirection" value="90"/>
  </DefaultProperties>
</InteractiveObject>
