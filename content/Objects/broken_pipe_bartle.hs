<?xml version="1.0" encoding="UTF-8"?>
<!-- The second character's goal pipe. -->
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
    <Property name="SpoutType" value="pipe"/>
    <Property name="Goal" value="1"/>
    <Property name="GoalPreset" value="Bartle"/>
  </DefaultProperties>
</InteractiveObject>
