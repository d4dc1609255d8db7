<?xml version="1.0" encoding="UTF-8"?>
<!-- A broken goal pipe: what enters its mouth goes on to the pipe it is connected to. -->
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
  </DefaultProperties>
</InteractiveObject>
