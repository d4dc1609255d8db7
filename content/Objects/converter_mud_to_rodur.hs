<?xml version="1.0" encoding="UTF-8"?>
<!-- A converter that turns what passes its spout into water. -->
<InteractiveObject>
  <Shapes>
    <Shape>
      <Point pos="-1 -1"/>
      <Point pos="1 -1"/>
      <Point pos="1 1"/>
      <Point pos="-1 1"/>
    </Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Sprites/Objects/converter_body.sprite" pos="0 0" angle="0" gridSize="2 2" sizeRefAnim="show"/>
    <Sprite filename="/Sprites/Objects/converter_rodur.sprite" pos="0 0" angle="0" gridSize="1 1" sizeRefAnim="show"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Type" value="fluidconverter"/>
    <Property name="ConverterType" value="static"/>
    <Property name="FluidType" value="rodur"/>
  </DefaultProperties>
</InteractiveObject>
