<?xml version="1.0"?>
<!-- A duck. Its sprites keep this order: the halo, a second part hidden while a teleporting
     duck is away, the body whose frame masks the fill, and the face. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-2.2 0"/>
      <Point pos="-1.55 -1.55"/>
      <Point pos="0 -2.2"/>
      <Point pos="1.55 -1.55"/>
      <Point pos="2.2 0"/>
      <Point pos="1.55 1.55"/>
      <Point pos="0 2.2"/>
      <Point pos="-1.55 1.55"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Sprites/Ducks/ducky_halo.sprite" pos="0 0" angle="0" gridSize="6 6"/>
    <Sprite filename="/Sprites/Ducks/ducky_wing.sprite" pos="0 0" angle="0" gridSize="2.2 1.4"/>
    <Sprite filename="/Sprites/Ducks/ducky_body.sprite" pos="0 0" angle="0" gridSize="4.4 3.4" sizeRefAnim="DUCK_EMPTY"/>
    <Sprite filename="/Sprites/Ducks/ducky_face.sprite" pos="0 0" angle="0" gridSize="1.8 1.6" sizeRefAnim="IDLE"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="star"/>
    <Property name="AllowedFluid" value="rodur"/>
    <Property name="IgnoreFluid" value="steam"/>
  </DefaultProperties>
</InteractiveObject>
