<?xml version="1.0"?>
<!-- Food for the second character, hidden under algae. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="0.5 0"/>
      <Point pos="0.3536 0.3536"/>
      <Point pos="0 0.5"/>
      <Point pos="-0.3536 0.3536"/>
      <Point pos="-0.5 0"/>
      <Point pos="-0.3536 -0.3536"/>
      <Point pos="-0 -0.5"/>
      <Point pos="0.3536 -0.3536"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Sprites/Objects/food_egg.sprite" pos="0 0" angle="0" gridSize="1 1" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="algaehider"/>
    <Property name="AlgaeCount" value="40"/>
  </DefaultProperties>
</InteractiveObject>
