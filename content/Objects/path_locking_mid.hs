<?xml version="1.0"?>
<!-- One piece of a locking track, which the level editor lays between two objects: pieces
     overlap their neighbours by 0.1 units. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1.3 0.3"/>
      <Point pos="1.3 0.3"/>
      <Point pos="1.3 -0.3"/>
      <Point pos="-1.3 -0.3"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Sprites/Objects/path_locking_mid.sprite" pos="0 0" angle="0" gridSize="2.6 0.6" sizeRefAnim="IDLE"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Interactive" value="0"/>
  </DefaultProperties>
</InteractiveObject>
