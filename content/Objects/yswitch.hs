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
  <Sprites>
    <Sprite filename="/Sprites/Objects/yswitch_body.sprite" pos="0 0" angle="0" gridSize="2.4 2.4" sizeRefAnim="show"/>
    <Sprite filename="/Sprites/Objects/yswitch_toggle.sprite" pos="0 0" angle="0" gridSize="2 0.4" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="YSwitchPosition" value="1"/>
    <Property name="FirstLeftSpout" value="0"/>
    <Property name="FirstRightSpout" value="1"/>
    <Property name="LightDirection" value="90"/>
    <!-- The bar turns with the switch, toward the open branch. -->
    <Property name="ToggleSpriteIndex" value="1"/>
  </DefaultProperties>
</InteractiveObject>
