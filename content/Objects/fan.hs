<?xml version="1.0"?>
<!-- A fan that blows along +x while its vacuum runs; its blades wind up and down. -->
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
    <Sprite filename="/Sprites/Objects/fan_blade.sprite" pos="0.3 0" angle="0" gridSize="0.3 1" sizeRefAnim="show" isBackground="true"/>
    <Sprite filename="/Sprites/Objects/fan_body.sprite" pos="0 0" angle="0" gridSize="1 1" sizeRefAnim="show"/>
    <Sprite filename="/Sprites/Objects/fan_gear.sprite" pos="0 0" angle="0" gridSize="0.4 0.4" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="fan"/>
    <Property name="Fans" value="0"/>
    <Property name="Gears" value="1"/>
    <Property name="FanType" value="fan"/>
    <Property name="VacuumMaxD" value="6"/>
    <Property name="VacuumMinAngle" value="-20"/>
    <Property name="VacuumMaxAngle" value="20"/>
    <Property name="VacuumForce" value="40"/>
    <Property name="VacuumBlows" value="1"/>
    <Property name="VacuumOn" value="1"/>
    <Property name="VacuumCenterOffsetA" value="0.5 -0.4"/>
    <Property name="VacuumCenterOffsetB" value="0.5 0.4"/>
    <Property name="Interactive" value="0"/>
  </DefaultProperties>
</InteractiveObject>
