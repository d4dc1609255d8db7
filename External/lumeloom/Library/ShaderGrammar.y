%{
// Grammar of shader text and the actions that build the parse tree. The generated parser
// keeps its stack at 200 entries, doubling up to 10000 ("memory exhausted" past that).
#include "External/lumeloom/Library/ShaderParser.h"
#include "External/lumeloom/Library/ParseTree.h"
#include "External/lumeloom/Library/ShaderLexer.h"
#include "External/lumeloom/Library/ShaderParserState.h"
#include "External/lumeloom/Library/ShaderTags.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/ShaderKeywordMap.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

using namespace Lumeloom;
using namespace Lumeloom::ParserState;

int lumeloom_yylex();
static void lumeloom_yyerror(const char* message) { ShaderParser::ReportError(message); }
%}

%code requires {
#include "External/lumeloom/Library/PropertyValues.h"
#include <string>
struct ParserVector4 { float v[4]; };
}

%define api.prefix {lumeloom_yy}
%define api.token.prefix {TOK_}

%union {
    int intValue;
    float number;
    std::string* text;
    ParserVector4 vector4;
    Lumeloom::FloatVal floatValue;
    Lumeloom::VectorVal vectorValue;
    unsigned combiner;
}

%token SHADER PROPERTIES SUBSHADER CATEGORY FALLBACK DEPENDENCY TAGS LOD NAME PASS USEPASS GRABPASS
%token PROGRAM SUBPROGRAM RANGE FLOAT VECTOR MATRIX KEYWORDS CONSTBUFFER BINDCB BINDCHANNELS BIND
%token COLOR ON OFF ZWRITE LIGHTING ALPHATOMASK SEPARATESPECULAR CULL OFFSET MATERIAL AMBIENT
%token DIFFUSE SPECULAR EMISSION SHININESS BLEND BLENDOP ZTEST ALPHATEST FOG COLORMASK COLORMATERIAL
%token SETTEXTURE CONSTANTCOLOR COMBINE ONE QUAD DOUBLE LERP DOT3 DOT3RGBA LIGHTMAPMODE TEXGEN
%token MODE DENSITY
%token <intValue> DIMENSION CULL_MODE BLEND_FACTOR BLEND_OP COMPARISON COLOR_MASK COMBINER_SOURCE
%token <intValue> FOG_MODE COLORMATERIAL_MODE TEXGEN_MODE CHANNEL
%token <number> NUMBER
%token <text> IDENTIFIER STRING PROPERTY_REF

%type <vector4> vector_literal
%type <floatValue> float_value
%type <vectorValue> colour
%type <intValue> switch operand combine_op scale
%type <combiner> combiner

%destructor { delete $$; } <text>

%%

shader
    : SHADER STRING { BeginShader(TakeText($2)); } '{' properties body_items '}'
    ;

properties
    : %empty
    | PROPERTIES '{' property_list '}'
    ;

property_list
    : %empty
    | property_list property
    ;

property
    : IDENTIFIER '(' STRING ',' COLOR ')' '=' vector_literal
        { AddVectorProperty(TakeText($1), TakeText($3), ParserProperty::kColor, $8); }
    | IDENTIFIER '(' STRING ',' VECTOR ')' '=' vector_literal
        { AddVectorProperty(TakeText($1), TakeText($3), ParserProperty::kVector, $8); }
    | IDENTIFIER '(' STRING ',' FLOAT ')' '=' vector_literal
        { AddVectorProperty(TakeText($1), TakeText($3), ParserProperty::kVector, $8); }
    | IDENTIFIER '(' STRING ',' FLOAT ')' '=' NUMBER
        { AddFloatProperty(TakeText($1), TakeText($3), $8); }
    | IDENTIFIER '(' STRING ',' RANGE '(' NUMBER ',' NUMBER ')' ')' '=' NUMBER
        { AddRangeProperty(TakeText($1), TakeText($3), $13, $7, $9); }
    | IDENTIFIER '(' STRING ',' DIMENSION ')' '=' STRING
        { BeginTextureProperty(TakeText($1), TakeText($3), $5, TakeText($8)); }
      texture_options
        { EndTextureProperty(); }
    ;

texture_options
    : %empty
    | '{' texture_option_list '}'
    ;

texture_option_list
    : %empty
    | texture_option_list texture_option
    ;

texture_option
    : DIMENSION
    | TEXGEN TEXGEN_MODE { PendingTexture().textureDefault.texGenMode = $2; }
    | MATRIX PROPERTY_REF { PendingTexture().textureDefault.matrixName = TakeText($2); }
    | LIGHTMAPMODE
    ;

vector_literal
    : '(' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = ParserVector4{{$2, $4, $6, 1.0f}}; }
    | '(' NUMBER ',' NUMBER ',' NUMBER ',' NUMBER ')' { $$ = ParserVector4{{$2, $4, $6, $8}}; }
    ;

body_items
    : %empty
    | body_items body_item
    ;

body_item
    : category
    | sub_shader
    | FALLBACK STRING { SetFallback(TakeText($2)); }
    | FALLBACK STRING ',' NUMBER { SetFallback(TakeText($2)); }
    | FALLBACK OFF { Shader().fallbackOff = true; }
    | DEPENDENCY STRING '=' STRING { AddDependency(TakeText($2), TakeText($4)); }
    ;

category
    : CATEGORY '{' { PushState(); } state_commands body_items '}' { PopState(); }
    ;

sub_shader
    : SUBSHADER '{' { BeginSubShader(); } pass_groups '}' { EndSubShader(); }
    ;

pass_groups
    : state_commands pass
    | pass_groups state_commands pass
    ;

pass
    : PASS '{' { BeginPass(); } state_commands texture_stages '}' { EndPass(); }
    | USEPASS STRING { AddUsePass(TakeText($2)); }
    | GRABPASS '{' { BeginGrabPass(); } grab_items '}' { EndGrabPass(); }
    ;

grab_items
    : %empty
    | grab_items grab_item
    ;

grab_item
    : tag_block { MergeTags(PendingGrabPass().tags); }
    | NAME STRING { PendingGrabPass().name = UpperCase(TakeText($2)); }
    | STRING { PendingGrabPass().textureName = TakeText($1); }
    ;

tag_block
    : TAGS '{' { TagBlock().clear(); } tag_list '}'
    ;

tag_list
    : %empty
    | tag_list tag
    ;

tag
    : IDENTIFIER '=' IDENTIFIER { SetTag(TakeText($1), TakeText($3)); }
    | STRING '=' STRING { SetTag(TakeText($1), TakeText($3)); }
    ;

state_commands
    : %empty
    | state_commands state_command
    ;

state_command
    : LOD NUMBER { State().lod = TruncateToInt($2); }
    | NAME STRING { State().passName = UpperCase(TakeText($2)); }
    | tag_block { MergeTags(State().tags); }
    | BINDCHANNELS '{' { Channels() = ParserChannels(); } bind_list '}' { ApplyChannels(); }
    | MATERIAL '{' material_items '}'
    | FOG '{' fog_items '}'
    | COLOR colour { State().color = $2; }
    | LIGHTING switch { State().lighting = $2 != 0; }
    | ALPHATOMASK switch { State().alphaToMask = $2 != 0; }
    | ZWRITE switch { State().depthWrite = $2 != 0; }
    | SEPARATESPECULAR switch { State().separateSpecular = $2 != 0; }
    | ZTEST COMPARISON { State().depthTest = $2; }
    | ZTEST OFF { State().depthTest = 0; }
    | ALPHATEST COMPARISON float_value { State().alphaTest = $2; State().alphaReference = $3; }
    | ALPHATEST OFF { State().alphaTest = 0; }
    | COLORMATERIAL COLORMATERIAL_MODE { State().colorMaterial = $2; }
    | COLORMASK COLOR_MASK { State().colorMask = $2; }
    | CULL CULL_MODE { State().cull = $2; }
    | CULL OFF { State().cull = 0; }
    | BLEND BLEND_FACTOR BLEND_FACTOR { SetBlend($2, $3, $2, $3); }
    | BLEND BLEND_FACTOR BLEND_FACTOR ',' BLEND_FACTOR BLEND_FACTOR { SetBlend($2, $3, $5, $6); }
    | BLEND OFF { SetBlend(1, 0, 1, 0); }
    | BLENDOP BLEND_OP { State().blendOperation = $2; State().blendOperationAlpha = $2; }
    | BLENDOP BLEND_OP ',' BLEND_OP { State().blendOperation = $2; State().blendOperationAlpha = $4; }
    | OFFSET NUMBER ',' NUMBER { State().offsetFactor = $2; State().offsetUnits = $4; }
    | PROGRAM STRING '{' { BeginProgram(TakeText($2)); } sub_programs '}' { EndProgram(); }
    ;

bind_list
    : bind
    | bind_list bind
    ;

bind
    : BIND STRING ',' CHANNEL { Channels().BindValidated(ParseVertexChannelName(TakeText($2)), $4, Errors()); }
    ;

material_items
    : %empty
    | material_items material_item
    ;

material_item
    : AMBIENT colour { State().materialAmbient = $2; }
    | DIFFUSE colour { State().materialDiffuse = $2; }
    | SPECULAR colour { State().materialSpecular = $2; }
    | EMISSION colour { State().materialEmission = $2; }
    | SHININESS float_value { State().shininess = $2; }
    ;

fog_items
    : %empty
    | fog_items fog_item
    ;

fog_item
    : COLOR colour { State().fogColor = $2; }
    | MODE FOG_MODE { State().fogMode = $2; }
    | DENSITY float_value { State().fogDensity = $2; }
    | RANGE float_value ',' float_value { State().fogStart = $2; State().fogEnd = $4; }
    ;

switch
    : ON { $$ = 1; }
    | OFF { $$ = 0; }
    ;

float_value
    : NUMBER { $$ = MakeLiteralFloat($1); }
    | PROPERTY_REF { $$ = MakePropertyFloat(PropertyID(TakeText($1))); }
    ;

colour
    : '(' float_value ',' float_value ',' float_value ')'
        { $$ = VectorVal{$2, $4, $6, MakeLiteralFloat(1.0f), -1}; }
    | '(' float_value ',' float_value ',' float_value ',' float_value ')'
        { $$ = VectorVal{$2, $4, $6, $8, -1}; }
    | PROPERTY_REF { $$ = MakePropertyVector(PropertyID(TakeText($1))); }
    ;

texture_stages
    : %empty
    | texture_stages texture_stage
    ;

texture_stage
    : SETTEXTURE PROPERTY_REF { BeginTextureStage(TakeText($2)); } stage_block { EndTextureStage(); }
    ;

stage_block
    : %empty
    | '{' stage_items '}'
    ;

stage_items
    : %empty
    | stage_items stage_item
    ;

stage_item
    : CONSTANTCOLOR colour { Stage().constantColor = $2; Stage().hasConstantColor = true; }
    | COMBINE combiner { Stage().colorCombiner = $2; Stage().alphaCombiner = $2; }
    | COMBINE combiner ',' combiner { Stage().colorCombiner = $2; Stage().alphaCombiner = $4 | 0x00040004u; }
    | MATRIX PROPERTY_REF { Stage().matrix = PropertyID(TakeText($2)); }
    ;

combiner
    : operand scale { $$ = CombinerWord($2, $1, 0, 0); }
    | operand combine_op operand scale { $$ = CombinerWord($4, $1, $2, $3); }
    | operand '*' operand scale { $$ = CombinerWord($4, $1, 1, $3); }
    | operand '*' operand '+' operand scale { $$ = CombinerWord($6, $1, 0xA0 + $3, $5); }
    | operand '*' operand '+' '-' operand scale { $$ = CombinerWord($7, $1, 0xC0 + $3, $6); }
    | operand '*' operand '-' operand scale { $$ = CombinerWord($6, $1, 0xE0 + $3, $5); }
    ;

operand
    : COMBINER_SOURCE { $$ = $1; }
    | ONE '-' COMBINER_SOURCE { $$ = $3 + 8; }
    ;

combine_op
    : '+' { $$ = 2; }
    | '+' '-' { $$ = 3; }
    | '-' { $$ = 4; }
    | DOT3 { $$ = 6; }
    | DOT3RGBA { $$ = 7; }
    | LERP '(' COMBINER_SOURCE ')' { $$ = 0x80 + $3; }
    ;

scale
    : %empty { $$ = 1; }
    | DOUBLE { $$ = 2; }
    | QUAD { $$ = 4; }
    ;

sub_programs
    : %empty
    | sub_programs sub_program
    ;

sub_program
    : SUBPROGRAM STRING '{' { BeginSubProgram(TakeText($2), true); } sub_program_items '}' { EndSubProgram(); }
    | SUBPROGRAM '{' { BeginSubProgram(std::string(), false); } sub_program_items '}' { EndSubProgram(); }
    ;

sub_program_items
    : %empty
    | sub_program_items sub_program_item
    ;

sub_program_item
    : STRING { std::string text = TakeText($1); if (SubProgram()) SubProgram()->programText = text; }
    | KEYWORDS '{' { KeywordBlock().Reset(); } keyword_list '}' { if (SubProgram()) SubProgram()->keywords = KeywordBlock(); }
    | BIND STRING CHANNEL { BindSubProgramChannel(TakeText($2), $3); }
    | FLOAT NUMBER PROPERTY_REF { AddVectorParam(TakeText($3), $2, 1); }
    | VECTOR NUMBER PROPERTY_REF { AddVectorParam(TakeText($3), $2, 4); }
    | MATRIX NUMBER PROPERTY_REF { AddMatrixParam(TakeText($3), $2, 4.0f); }
    | MATRIX NUMBER PROPERTY_REF NUMBER { AddMatrixParam(TakeText($3), $2, $4); }
    | SETTEXTURE NUMBER PROPERTY_REF DIMENSION { AddTextureParam(TakeText($3), true, $2, $4); }
    | SETTEXTURE PROPERTY_REF DIMENSION { AddTextureParam(TakeText($2), false, 0.0f, $3); }
    | CONSTBUFFER STRING NUMBER { AddConstantBuffer(TakeText($2), $3); }
    | BINDCB STRING NUMBER { AddBufferBinding(TakeText($2), $3); }
    ;

keyword_list
    : %empty
    | keyword_list STRING { AddKeyword(TakeText($2)); }
    ;

%%

int ShaderParser::Parse() { return lumeloom_yyparse(); }
