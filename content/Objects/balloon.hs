<?xml version="1.0"?>
<!-- The level editor palette's water balloon, the one it draws large with its balloon sprite: the same ring of twelve points from its mouth at the top as rodur_balloon. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="0 0.5"/>
      <Point pos="0.25 0.433"/>
      <Point pos="0.433 0.25"/>
      <Point pos="0.5 0"/>
      <Point pos="0.433 -0.25"/>
      <Point pos="0.25 -0.433"/>
      <Point pos="0 -0.5"/>
      <Point pos="-0.25 -0.433"/>
      <Point pos="-0.433 -0.25"/>
      <Point pos="-0.5 0"/>
      <Point pos="-0.433 0.25"/>
      <Point pos="-0.25 0.433"/>
    </Shape>
  </Shapes>
  <!-- The body and its overlays are hidden from the plain sprite pass: they only show stretched over
       the points. The mouth is the knot ("bind") while free and gives its neck ("spout") to a spout.
       The contaminated overlay has its own place, as the default one is the mouth's. -->
  <Sprites>
    <Sprite filename="/Sprites/Objects/rodur_balloon.sprite" pos="0 0" angle="0" gridSize="1 1" sizeRefAnim="show" visible="false"/>
    <Sprite filename="/Sprites/Objects/rodur_balloon_mouth.sprite" pos="0 0.5" angle="0" gridSize="0.2 0.2" sizeRefAnim="bind"/>
    <Sprite filename="/Sprites/Objects/rodur_balloon_steam.sprite" pos="0 0" angle="0" gridSize="1 1" sizeRefAnim="show" visible="false"/>
    <Sprite filename="/Sprites/Objects/rodur_balloon_contaminated.sprite" pos="0 0" angle="0" gridSize="1 1" sizeRefAnim="show" visible="false"/>
    <Sprite filename="/Sprites/Objects/rodur_balloon_mud.sprite" pos="0 0" angle="0" gridSize="1 1" sizeRefAnim="show" visible="false"/>
  </Sprites>
  <UVs>
    <UV pos="0.5 0"/>
    <UV pos="0.75 0.067"/>
    <UV pos="0.933 0.25"/>
    <UV pos="1 0.5"/>
    <UV pos="0.933 0.75"/>
    <UV pos="0.75 0.933"/>
    <UV pos="0.5 1"/>
    <UV pos="0.25 0.933"/>
    <UV pos="0.067 0.75"/>
    <UV pos="0 0.5"/>
    <UV pos="0.067 0.25"/>
    <UV pos="0.25 0.067"/>
  </UVs>
  <VertIndices>
    <Vert index="0"/>
    <Vert index="0"/>
    <Vert index="1"/>
    <Vert index="11"/>
    <Vert index="2"/>
    <Vert index="10"/>
    <Vert index="3"/>
    <Vert index="9"/>
    <Vert index="4"/>
    <Vert index="8"/>
    <Vert index="5"/>
    <Vert index="7"/>
    <Vert index="6"/>
    <Vert index="6"/>
  </VertIndices>
  <DefaultProperties>
    <Property name="Type" value="waterballoon"/>
    <Property name="InternalSpring0" value="0 6 300 1"/>
    <Property name="InternalSpring1" value="3 9 300 1"/>
    <Property name="MinParticles" value="15"/>
    <Property name="MaxParticles" value="50"/>
    <Property name="AttachVertIndex" value="0"/>
    <Property name="MouthSpriteIndex" value="1"/>
    <Property name="SteamSpriteIndex" value="2"/>
    <Property name="ContaminatedSpriteIndex" value="3"/>
    <Property name="MudSpriteIndex" value="4"/>
  </DefaultProperties>
</InteractiveObject>
