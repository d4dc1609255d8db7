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
    <Sprite filename="/Sprites/Objects/yswitch_plug.sprite" pos="0 -1" angle="0" gridSize="0.6 0.3" sizeRefAnim="show"/>
    <Sprite filename="/Sprites/Objects/yswitch_window.sprite" pos="-0.8 0" angle="0" gridSize="0.4 0.4" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="yswitch"/>
    <Property name="YSwitchPosition" value="1"/>
    <Property name="FirstLeftSpout" value="0"/>
    <Property name="FirstRightSpout" value="1"/>
    <Property name="LightDirection" value="90"/>
    <!-- The bar turns with the switch, toward the open branch. -->
    <Property name="ToggleSpriteIndex" value="1"/>
    <!-- The plug at the stem wobbles when a drop finds no open branch; the window keeps its
         highlight toward the light. -->
    <Property name="PlugSpriteIndex" value="2"/>
    <Property name="WindowSpriteIndex" value="3"/>
  </DefaultProperties>
</InteractiveObject>
