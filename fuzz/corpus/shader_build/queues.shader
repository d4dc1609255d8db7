Shader "Fuzz/Queue" { SubShader { Tags { "Queue" = "Geometry-99999999999" } Pass { } } SubShader { UsePass "/x" } Fallback Off }
