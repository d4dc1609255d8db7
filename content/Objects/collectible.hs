<?xml version="1.0"?>
<!-- A hidden item: a picture over a spinning glow, collected once dug free. -->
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
    <Sprite filename="/Sprites/Objects/collectible_glow.sprite" pos="0 0" angle="0" gridSize="1.6 1.6" sizeRefAnim="show" isBackground="true"/>
    <Sprite filename="/Sprites/Objects/collectible_item.sprite" pos="0 0" angle="0" gridSize="1 1" sizeRefAnim="show" isBackground="true"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="collectible"/>
    <Property name="CollectibleID" value="1"/>
  </DefaultProperties>
</InteractiveObject>
