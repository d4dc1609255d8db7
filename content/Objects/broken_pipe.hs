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
  <Sprites>
    <Sprite filename="/Sprites/Objects/goal_pipe.sprite" pos="0 0" angle="0" gridSize="2.4 2.4" sizeRefAnim="show"/>
    <Sprite filename="/Sprites/Objects/goal_pipe_badge.sprite" pos="0 0" angle="0" gridSize="0.8 0.8" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="spout"/>
    <Property name="SpoutType" value="pipe"/>
    <Property name="Goal" value="1"/>
  </DefaultProperties>
</InteractiveObject>
