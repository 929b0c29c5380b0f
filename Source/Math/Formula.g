// The formula language of skins: arithmetic, comparison and logical expressions over numbers,
// named parameters and function calls. The C target is generated from this file at build time.
grammar Formula;

options
{
    language = C;
    output = AST;
    ASTLabelType = pANTLR3_BASE_TREE;
    tokenVocab = FormulaTokens;
}

tokens
{
    PARAM;
    NEGATE;
}

// ---- Parser ----------------------------------------------------------------------------------

formula
    : logicalExpression EOF!
    ;

logicalExpression
    : andExpression (OR^ andExpression)*
    ;

andExpression
    : equalityExpression (AND^ equalityExpression)*
    ;

equalityExpression
    : comparisonExpression ((EQUALS | NOTEQUALS)^ comparisonExpression)*
    ;

comparisonExpression
    : sumExpression ((LTH | LTEQ | GT | GTEQ)^ sumExpression)*
    ;

sumExpression
    : productExpression ((PLUS | MINUS)^ productExpression)*
    ;

productExpression
    : powerExpression ((MULT | DIV | MOD)^ powerExpression)*
    ;

powerExpression
    : unaryExpression (POW^ unaryExpression)*
    ;

// A unary operator applies to a primary only: "- -x" and "-not x" are errors, "-x^2" is (-x)^2.
unaryExpression
    : primaryExpression
    | NOT^ primaryExpression
    | MINUS primaryExpression -> ^(NEGATE primaryExpression)
    ;

primaryExpression
    : '('! logicalExpression ')'!
    | value
    ;

value
    : STRING
    | INTEGER
    | FLOAT
    | DATETIME
    | BOOLEAN
    | functionCall
    | parameter
    ;

parameter
    : IDENT -> ^(PARAM IDENT)
    ;

functionCall
    : IDENT '(' (logicalExpression (',' logicalExpression)*)? ')' -> ^(IDENT logicalExpression*)
    ;

// ---- Lexer -----------------------------------------------------------------------------------

// Any printable byte but the apostrophe and the backslash, or an escape sequence.
STRING
    : '\'' (EscapeSequence | '\u0020'..'\u0026' | '\u0028'..'\u005b' | '\u005d'..'\u00ff')* '\''
    ;

OR          : 'or' | '||';
AND         : 'and' | '&&';
EQUALS      : '==' | '=';
NOTEQUALS   : '!=' | '<>';
LTH         : '<';
LTEQ        : '<=';
GT          : '>';
GTEQ        : '>=';
PLUS        : '+';
MINUS       : '-';
MULT        : '*';
DIV         : '/';
MOD         : '%';
POW         : '^';
NOT         : 'not' | '!';

INTEGER
    : ('0'..'9')+
    ;

// No exponent and no sign: "1e5" is the integer 1 followed by the name e5.
FLOAT
    : ('0'..'9')* '.' ('0'..'9')+
    ;

DATETIME
    : '#' (~'#')* '#'
    ;

BOOLEAN
    : 'true' | 'false'
    ;

// A dotted name such as "gain.left" is one identifier.
IDENT
    : ('a'..'z' | 'A'..'Z' | '_' | '$') ('a'..'z' | 'A'..'Z' | '0'..'9' | '_' | '$' | '.')*
    ;

fragment EscapeSequence
    : '\\' ('\'' | '\\' | 'n' | 'r' | 't' | UnicodeEscape)
    ;

fragment UnicodeEscape
    : 'u' HexDigit HexDigit HexDigit HexDigit
    ;

fragment HexDigit
    : '0'..'9' | 'a'..'f' | 'A'..'F'
    ;

WS
    : (' ' | '\t' | '\n' | '\r' | '\u000c') { $channel = HIDDEN; }
    ;
