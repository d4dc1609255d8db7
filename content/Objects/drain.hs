<?xml version="1.0" encoding="UTF-8"?>
<!-- A drain that swallows whatever reaches it. -->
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
    <Property name="SpoutType" value="drain"/>
  </DefaultProperties>
</InteractiveObject>
