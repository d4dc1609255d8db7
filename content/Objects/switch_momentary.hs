<?xml version="1.0"?>
<!-- A push-button switch that stays on while fluid keeps pressing it. -->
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
    <Sprite filename="/Sprites/Objects/switch.sprite" pos="0 0" angle="0" gridSize="1.2 0.7" sizeRefAnim="IDLE"/>
    <Sprite filename="/Sprites/Objects/switch_button.sprite" pos="0 0.6" angle="0" gridSize="0.4 0.4" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="switch"/>
    <Property name="SwitchType" value="momentary"/>
    <Property name="MomentaryTimeout" value="0.5"/>
    <Property name="Button0" value="1"/>
    <Property name="ButtonIn" value="0.3"/>
    <Property name="ButtonOut" value="0.6"/>
    <Property name="SpoutCollisionIndex" value="0"/>
    <Property name="Interactive" value="0"/>
  </DefaultProperties>
</InteractiveObject>
