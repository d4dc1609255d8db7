<?xml version="1.0"?>
<!-- A bomb that the first drop of fluid lights. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="0.5 0.5"/>
      <Point pos="0.5 -0.5"/>
      <Point pos="-0.5 -0.5"/>
      <Point pos="-0.5 0.5"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Sprites/Objects/bomb.sprite" pos="0 0" angle="0" gridSize="1.2 1.2" sizeRefAnim="BOMB_IDLE"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="bomb"/>
    <Property name="BlastRadius" value="5"/>
    <Property name="BlastPower" value="4000"/>
    <Property name="Interactive" value="0"/>
  </DefaultProperties>
</InteractiveObject>
