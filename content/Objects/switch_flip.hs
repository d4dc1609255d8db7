<?xml version="1.0"?>
<!-- A switch that the first drop turns on for good; its gear turns while it is on. -->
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
    <Sprite filename="/Sprites/Objects/switch_gear.sprite" pos="0 0.5" angle="0" gridSize="0.6 0.6" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="switch"/>
    <Property name="SwitchType" value="flip"/>
    <Property name="GearIndex" value="1"/>
    <Property name="SpoutCollisionIndex" value="0"/>
    <Property name="Interactive" value="0"/>
  </DefaultProperties>
</InteractiveObject>
