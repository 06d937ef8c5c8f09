#include "game/localization/HindiGsubTable.h"

#include <iterator>

// Letters are named as in Unicode's Devanagari block (KA = U+0915 ... HA = U+0939, QA..YYA = U+0958..U+095F,
// I = vowel sign I U+093F and so on). Every sequence that no pair covers is left to the font's plain glyphs;
// notably PA + sign I (U+092A U+093F) is no pair: the sign I is then moved before PA.

namespace brittle {

namespace {

constexpr GSUB kPairs[] = {
    // 1-5: doubled consonants with virama
    {U"\u091F\u094D\u091F", U"\uF5A2\uF61F"},  //   1: TTA VIRAMA TTA -> U+F5A2 U+F61F
    {U"\u0920\u094D\u0920", U"\uF5A3"},        //   2: TTHA VIRAMA TTHA -> U+F5A3
    {U"\u0921\u094D\u0921", U"\uF5A4\uF621"},  //   3: DDA VIRAMA DDA -> U+F5A4 U+F621
    {U"\u0922\u094D\u0922", U"\uF5A5"},        //   4: DDHA VIRAMA DDHA -> U+F5A5
    {U"\u0926\u094D\u0926", U"\uF5A6"},        //   5: DA VIRAMA DA -> U+F5A6
    // 6-35: consonant + virama + ra
    {U"\u0915\u094D\u0930", U"\uF3D1"},        //   6: KA VIRAMA RA -> U+F3D1
    {U"\u0916\u094D\u0930", U"\uF3D2"},        //   7: KHA VIRAMA RA -> U+F3D2
    {U"\u0917\u094D\u0930", U"\uF3D3"},        //   8: GA VIRAMA RA -> U+F3D3
    {U"\u0918\u094D\u0930", U"\uF3D4"},        //   9: GHA VIRAMA RA -> U+F3D4
    {U"\u091A\u094D\u0930", U"\uF3D5"},        //  10: CA VIRAMA RA -> U+F3D5
    {U"\u091B\u094D\u0930", U"\uF3D6"},        //  11: CHA VIRAMA RA -> U+F3D6
    {U"\u091C\u094D\u0930", U"\uF3D7"},        //  12: JA VIRAMA RA -> U+F3D7
    {U"\u091D\u094D\u0930", U"\uF3D8"},        //  13: JHA VIRAMA RA -> U+F3D8
    {U"\u091F\u094D\u0930", U"\u091F\uF1B0"},  //  14: TTA VIRAMA RA -> TTA U+F1B0
    {U"\u0920\u094D\u0930", U"\u0920\uF1B0"},  //  15: TTHA VIRAMA RA -> TTHA U+F1B0
    {U"\u0921\u094D\u0930", U"\u0921\uF1B0"},  //  16: DDA VIRAMA RA -> DDA U+F1B0
    {U"\u0922\u094D\u0930", U"\u0922\uF1B0"},  //  17: DDHA VIRAMA RA -> DDHA U+F1B0
    {U"\u0923\u094D\u0930", U"\uF3D9"},        //  18: NNA VIRAMA RA -> U+F3D9
    {U"\u0924\u094D\u0930", U"\uF3DA"},        //  19: TA VIRAMA RA -> U+F3DA
    {U"\u0925\u094D\u0930", U"\uF3DB"},        //  20: THA VIRAMA RA -> U+F3DB
    {U"\u0926\u094D\u0930", U"\uF3DC"},        //  21: DA VIRAMA RA -> U+F3DC
    {U"\u0927\u094D\u0930", U"\uF3DD"},        //  22: DHA VIRAMA RA -> U+F3DD
    {U"\u0928\u094D\u0930", U"\uF3DE"},        //  23: NA VIRAMA RA -> U+F3DE
    {U"\u092A\u094D\u0930", U"\uF3DF"},        //  24: PA VIRAMA RA -> U+F3DF
    {U"\u092B\u094D\u0930", U"\uF3E0"},        //  25: PHA VIRAMA RA -> U+F3E0
    {U"\u092C\u094D\u0930", U"\uF3E1"},        //  26: BA VIRAMA RA -> U+F3E1
    {U"\u092D\u094D\u0930", U"\uF3E2"},        //  27: BHA VIRAMA RA -> U+F3E2
    {U"\u092E\u094D\u0930", U"\uF3E3"},        //  28: MA VIRAMA RA -> U+F3E3
    {U"\u092F\u094D\u0930", U"\uF3E4"},        //  29: YA VIRAMA RA -> U+F3E4
    {U"\u0932\u094D\u0930", U"\uF3E5"},        //  30: LA VIRAMA RA -> U+F3E5
    {U"\u0935\u094D\u0930", U"\uF3E6"},        //  31: VA VIRAMA RA -> U+F3E6
    {U"\u0936\u094D\u0930", U"\uF3E7"},        //  32: SHA VIRAMA RA -> U+F3E7
    {U"\u0937\u094D\u0930", U"\uF3E8"},        //  33: SSA VIRAMA RA -> U+F3E8
    {U"\u0938\u094D\u0930", U"\uF3E9"},        //  34: SA VIRAMA RA -> U+F3E9
    {U"\u0939\u094D\u0930", U"\uF3EA"},        //  35: HA VIRAMA RA -> U+F3EA
    // 36-72: ra + virama + consonant: the consonant, then a reph glyph
    {U"\u0930\u094D\u0915", U"\u0915\uF005"},  //  36: RA VIRAMA KA -> KA U+F005
    {U"\u0930\u094D\u0916", U"\u0916\uF306"},  //  37: RA VIRAMA KHA -> KHA U+F306
    {U"\u0930\u094D\u0917", U"\u0917\uF306"},  //  38: RA VIRAMA GA -> GA U+F306
    {U"\u0930\u094D\u0918", U"\u0918\uF306"},  //  39: RA VIRAMA GHA -> GHA U+F306
    {U"\u0930\u094D\u0919", U"\u0919\uF306"},  //  40: RA VIRAMA NGA -> NGA U+F306
    {U"\u0930\u094D\u091A", U"\u091A\uF306"},  //  41: RA VIRAMA CA -> CA U+F306
    {U"\u0930\u094D\u091B", U"\u091B\uF003"},  //  42: RA VIRAMA CHA -> CHA U+F003
    {U"\u0930\u094D\u091C", U"\u091C\uF306"},  //  43: RA VIRAMA JA -> JA U+F306
    {U"\u0930\u094D\u091D", U"\u091D\uF002"},  //  44: RA VIRAMA JHA -> JHA U+F002
    {U"\u0930\u094D\u091E", U"\u091E\uF306"},  //  45: RA VIRAMA NYA -> NYA U+F306
    {U"\u0930\u094D\u091F", U"\u091F\uF000"},  //  46: RA VIRAMA TTA -> TTA U+F000
    {U"\u0930\u094D\u0920", U"\u0920\uF000"},  //  47: RA VIRAMA TTHA -> TTHA U+F000
    {U"\u0930\u094D\u0921", U"\u0921\uF000"},  //  48: RA VIRAMA DDA -> DDA U+F000
    {U"\u0930\u094D\u0922", U"\u0922\uF000"},  //  49: RA VIRAMA DDHA -> DDHA U+F000
    {U"\u0930\u094D\u0923", U"\u0923\uF002"},  //  50: RA VIRAMA NNA -> NNA U+F002
    {U"\u0930\u094D\u0924", U"\u0924\uF306"},  //  51: RA VIRAMA TA -> TA U+F306
    {U"\u0930\u094D\u0925", U"\u0925\uF306"},  //  52: RA VIRAMA THA -> THA U+F306
    {U"\u0930\u094D\u0926", U"\u0926\uF001"},  //  53: RA VIRAMA DA -> DA U+F001
    {U"\u0930\u094D\u0927", U"\u0927\uF306"},  //  54: RA VIRAMA DHA -> DHA U+F306
    {U"\u0930\u094D\u0928", U"\u0928\uF306"},  //  55: RA VIRAMA NA -> NA U+F306
    {U"\u0930\u094D\u092A", U"\u092A\uF306"},  //  56: RA VIRAMA PA -> PA U+F306
    {U"\u0930\u094D\u092B", U"\u092B\uF005"},  //  57: RA VIRAMA PHA -> PHA U+F005
    {U"\u0930\u094D\u092C", U"\u092C\uF306"},  //  58: RA VIRAMA BA -> BA U+F306
    {U"\u0930\u094D\u092D", U"\u092D\uF306"},  //  59: RA VIRAMA BHA -> BHA U+F306
    {U"\u0930\u094D\u092E", U"\u092E\uF306"},  //  60: RA VIRAMA MA -> MA U+F306
    {U"\u0930\u094D\u092F", U"\u092F\uF306"},  //  61: RA VIRAMA YA -> YA U+F306
    {U"\u0930\u094D\u0932", U"\u0932\uF306"},  //  62: RA VIRAMA LA -> LA U+F306
    {U"\u0930\u094D\u0935", U"\u0935\uF306"},  //  63: RA VIRAMA VA -> VA U+F306
    {U"\u0930\u094D\u0936", U"\u0936\uF306"},  //  64: RA VIRAMA SHA -> SHA U+F306
    {U"\u0930\u094D\u0937", U"\u0937\uF306"},  //  65: RA VIRAMA SSA -> SSA U+F306
    {U"\u0930\u094D\u0938", U"\u0938\uF306"},  //  66: RA VIRAMA SA -> SA U+F306
    {U"\u0930\u094D\u0939", U"\u0939\uF001"},  //  67: RA VIRAMA HA -> HA U+F001
    {U"\u0930\u094D\u0958", U"\u0958\uF005"},  //  68: RA VIRAMA QA -> QA U+F005
    {U"\u0930\u094D\u0959", U"\u0959\uF306"},  //  69: RA VIRAMA KHHA -> KHHA U+F306
    {U"\u0930\u094D\u095A", U"\u095A\uF306"},  //  70: RA VIRAMA GHHA -> GHHA U+F306
    {U"\u0930\u094D\u095B", U"\u095B\uF306"},  //  71: RA VIRAMA ZA -> ZA U+F306
    {U"\u0930\u094D\u095E", U"\u095E\uF005"},  //  72: RA VIRAMA FA -> FA U+F005
    // 73-82: other conjuncts
    {U"\u0915\u094D\u0937", U"\uF337"},  //  73: KA VIRAMA SSA -> U+F337
    {U"\u091C\u094D\u091E", U"\uF338"},  //  74: JA VIRAMA NYA -> U+F338
    {U"\u0924\u094D\u0928", U"\uF339"},  //  75: TA VIRAMA NA -> U+F339
    {U"\u0926\u094D\u0927", U"\uF5A7"},  //  76: DA VIRAMA DHA -> U+F5A7
    {U"\u0926\u094D\u092D", U"\uF5A8"},  //  77: DA VIRAMA BHA -> U+F5A8
    {U"\u0926\u094D\u092E", U"\uF5A9"},  //  78: DA VIRAMA MA -> U+F5A9
    {U"\u0926\u094D\u092F", U"\uF5AA"},  //  79: DA VIRAMA YA -> U+F5AA
    {U"\u0926\u094D\u0935", U"\uF5AB"},  //  80: DA VIRAMA VA -> U+F5AB
    {U"\u091F\u094D\u0920", U"\uF5AC"},  //  81: TTA VIRAMA TTHA -> U+F5AC
    {U"\u0938\u094D\u0924", U"\uF5AD"},  //  82: SA VIRAMA TA -> U+F5AD
    // 83-110: consonant + virama: half forms
    {U"\u0915\u094D", U"\uF33A"},  //  83: KA VIRAMA -> U+F33A
    {U"\u0916\u094D", U"\uF33B"},  //  84: KHA VIRAMA -> U+F33B
    {U"\u0917\u094D", U"\uF33C"},  //  85: GA VIRAMA -> U+F33C
    {U"\u0918\u094D", U"\uF33D"},  //  86: GHA VIRAMA -> U+F33D
    {U"\u091A\u094D", U"\uF33E"},  //  87: CA VIRAMA -> U+F33E
    {U"\u091C\u094D", U"\uF33F"},  //  88: JA VIRAMA -> U+F33F
    {U"\u091D\u094D", U"\uF340"},  //  89: JHA VIRAMA -> U+F340
    {U"\u091E\u094D", U"\uF341"},  //  90: NYA VIRAMA -> U+F341
    {U"\u0923\u094D", U"\uF342"},  //  91: NNA VIRAMA -> U+F342
    {U"\u0924\u094D", U"\uF343"},  //  92: TA VIRAMA -> U+F343
    {U"\u0925\u094D", U"\uF344"},  //  93: THA VIRAMA -> U+F344
    {U"\u0927\u094D", U"\uF345"},  //  94: DHA VIRAMA -> U+F345
    {U"\u0928\u094D", U"\uF346"},  //  95: NA VIRAMA -> U+F346
    {U"\u092A\u094D", U"\uF347"},  //  96: PA VIRAMA -> U+F347
    {U"\u092B\u094D", U"\uF348"},  //  97: PHA VIRAMA -> U+F348
    {U"\u092C\u094D", U"\uF349"},  //  98: BA VIRAMA -> U+F349
    {U"\u092D\u094D", U"\uF34A"},  //  99: BHA VIRAMA -> U+F34A
    {U"\u092E\u094D", U"\uF34B"},  // 100: MA VIRAMA -> U+F34B
    {U"\u092F\u094D", U"\uF34C"},  // 101: YA VIRAMA -> U+F34C
    {U"\u0932\u094D", U"\uF34D"},  // 102: LA VIRAMA -> U+F34D
    {U"\u0935\u094D", U"\uF34E"},  // 103: VA VIRAMA -> U+F34E
    {U"\u0936\u094D", U"\uF34F"},  // 104: SHA VIRAMA -> U+F34F
    {U"\u0937\u094D", U"\uF350"},  // 105: SSA VIRAMA -> U+F350
    {U"\u0938\u094D", U"\uF351"},  // 106: SA VIRAMA -> U+F351
    {U"\uF337\u094D", U"\uF352"},  // 107: U+F337 VIRAMA -> U+F352
    {U"\uF338\u094D", U"\uF353"},  // 108: U+F338 VIRAMA -> U+F353
    {U"\u0939\u094D", U"\uF354"},  // 109: HA VIRAMA -> U+F354
    {U"\u0933\u094D", U"\uF355"},  // 110: LLA VIRAMA -> U+F355
    // 111-126: nukta letters, and vowel signs placed for particular consonants
    {U"\u0915\u093C", U"\u0958"},        // 111: KA NUKTA -> QA
    {U"\u0916\u093C", U"\u0959"},        // 112: KHA NUKTA -> KHHA
    {U"\u0917\u093C", U"\u095A"},        // 113: GA NUKTA -> GHHA
    {U"\u091C\u093C", U"\u095B"},        // 114: JA NUKTA -> ZA
    {U"\u0921\u093C", U"\u095C"},        // 115: DDA NUKTA -> DDDHA
    {U"\u0922\u093C", U"\u095D"},        // 116: DDHA NUKTA -> RHA
    {U"\u092B\u093C", U"\u095E"},        // 117: PHA NUKTA -> FA
    {U"\u092F\u093C", U"\u095F"},        // 118: YA NUKTA -> YYA
    {U"\u0930\u0941", U"\uF554"},        // 119: RA U -> U+F554
    {U"\u0930\u0942", U"\uF555"},        // 120: RA UU -> U+F555
    {U"\u0926\u0941", U"\u0926\uF556"},  // 121: DA U -> DA U+F556
    {U"\u0926\u0942", U"\u0926\uF557"},  // 122: DA UU -> DA U+F557
    {U"\u0939\u0941", U"\u0939\uF558"},  // 123: HA U -> HA U+F558
    {U"\u0939\u0942", U"\u0939\uF559"},  // 124: HA UU -> HA U+F559
    {U"\u091D\u0947", U"\u091D\uF55A"},  // 125: JHA E -> JHA U+F55A
    {U"\u091D\u0902", U"\u091D\uF55B"},  // 126: JHA ANUSVARA -> JHA U+F55B
    // 127-153: sign I before a consonant or a cluster, sized to reach over it
    {U"\uF351\u0925\u093F", U"\uF31E\uF351\u0925"},  // 127: U+F351 THA I -> U+F31E U+F351 THA
    {U"\uF346\u0924\u093F", U"\uF31D\uF346\u0924"},  // 128: U+F346 TA I -> U+F31D U+F346 TA
    {U"\uF346\u0926\u093F", U"\uF31C\uF346\u0926"},  // 129: U+F346 DA I -> U+F31C U+F346 DA
    {U"\u0915\u093F", U"\uF311\u0915"},              // 130: KA I -> U+F311 KA
    {U"\u0916\u093F", U"\uF31B\u0916"},              // 131: KHA I -> U+F31B KHA
    {U"\u0917\u093F", U"\uF314\u0917"},              // 132: GA I -> U+F314 GA
    {U"\u0918\u093F", U"\uF31B\u0918"},              // 133: GHA I -> U+F31B GHA
    {U"\u091A\u093F", U"\uF31A\u091A"},              // 134: CA I -> U+F31A CA
    {U"\u091B\u093F", U"\uF30E\u091B"},              // 135: CHA I -> U+F30E CHA
    {U"\u091C\u093F", U"\uF30F\u091C"},              // 136: JA I -> U+F30F JA
    {U"\u091F\u093F", U"\uF30D\u091F"},              // 137: TTA I -> U+F30D TTA
    {U"\u0921\u093F", U"\uF30D\u0921"},              // 138: DDA I -> U+F30D DDA
    {U"\u0924\u093F", U"\uF312\u0924"},              // 139: TA I -> U+F312 TA
    {U"\u0925\u093F", U"\uF318\u0925"},              // 140: THA I -> U+F318 THA
    {U"\u0926\u093F", U"\uF30D\u0926"},              // 141: DA I -> U+F30D DA
    {U"\u0927\u093F", U"\uF318\u0927"},              // 142: DHA I -> U+F318 DHA
    {U"\u0928\u093F", U"\uF312\u0928"},              // 143: NA I -> U+F312 NA
    {U"\u092C\u093F", U"\uF310\u092C"},              // 144: BA I -> U+F310 BA
    {U"\u092D\u093F", U"\uF319\u092D"},              // 145: BHA I -> U+F319 BHA
    {U"\u092E\u093F", U"\uF316\u092E"},              // 146: MA I -> U+F316 MA
    {U"\u092F\u093F", U"\uF317\u092F"},              // 147: YA I -> U+F317 YA
    {U"\u0930\u093F", U"\uF30C\u0930"},              // 148: RA I -> U+F30C RA
    {U"\u0932\u093F", U"\uF313\u0932"},              // 149: LA I -> U+F313 LA
    {U"\u0935\u093F", U"\uF310\u0935"},              // 150: VA I -> U+F310 VA
    {U"\u0936\u093F", U"\uF31A\u0936"},              // 151: SHA I -> U+F31A SHA
    {U"\u0938\u093F", U"\uF315\u0938"},              // 152: SA I -> U+F315 SA
    {U"\u0939\u093F", U"\uF30E\u0939"},              // 153: HA I -> U+F30E HA
    // 154-160: sign II placed for particular consonants; II + candrabindu
    {U"\u0915\u0940", U"\u0915\uF32A"},  // 154: KA II -> KA U+F32A
    {U"\u092B\u0940", U"\u092B\uF32A"},  // 155: PHA II -> PHA U+F32A
    {U"\u0939\u0940", U"\u0939\uF32B"},  // 156: HA II -> HA U+F32B
    {U"\u0926\u0940", U"\u0926\uF32B"},  // 157: DA II -> DA U+F32B
    {U"\uF32A\u0901", U"\uF32C"},        // 158: U+F32A CANDRABINDU -> U+F32C
    {U"\uF32B\u0901", U"\uF32D"},        // 159: U+F32B CANDRABINDU -> U+F32D
    {U"\u0940\u0901", U"\uF32E"},        // 160: II CANDRABINDU -> U+F32E
};

static_assert(std::size(kPairs) == 160);

constexpr HindiGlyph kGlyphs[] = {
    {0xF000, "reph lowered, for the round-topped TTA, TTHA, DDA, DDHA"},
    {0xF001, "reph shifted left, for DA and HA"},
    {0xF002, "reph centred over the wide JHA and NNA"},
    {0xF003, "reph shifted left, for CHA"},
    {0xF005,
     "reph shifted right, for letters whose arm reaches the top right (KA, PHA and their nukta forms)"},
    {0xF1B0, "RA below-base form (rakar) for TTA, TTHA, DDA, DDHA"},
    {0xF306, "reph (RA+VIRAMA above the following letter), default position"},
    {0xF30C, "vowel sign I sized to reach over RA"},
    {0xF30D, "vowel sign I sized to reach over TTA, DDA, DA"},
    {0xF30E, "vowel sign I sized to reach over CHA, HA"},
    {0xF30F, "vowel sign I sized to reach over JA"},
    {0xF310, "vowel sign I sized to reach over BA, VA"},
    {0xF311, "vowel sign I sized to reach over KA"},
    {0xF312, "vowel sign I sized to reach over TA, NA"},
    {0xF313, "vowel sign I sized to reach over LA"},
    {0xF314, "vowel sign I sized to reach over GA"},
    {0xF315, "vowel sign I sized to reach over SA"},
    {0xF316, "vowel sign I sized to reach over MA"},
    {0xF317, "vowel sign I sized to reach over YA"},
    {0xF318, "vowel sign I sized to reach over THA, DHA"},
    {0xF319, "vowel sign I sized to reach over BHA"},
    {0xF31A, "vowel sign I sized to reach over CA, SHA"},
    {0xF31B, "vowel sign I sized to reach over KHA, GHA"},
    {0xF31C, "vowel sign I sized to reach over the cluster NA half form + DA"},
    {0xF31D, "vowel sign I sized to reach over the cluster NA half form + TA"},
    {0xF31E, "vowel sign I sized to reach over the cluster SA half form + THA"},
    {0xF32A, "vowel sign II moved left, for KA and PHA"},
    {0xF32B, "vowel sign II moved left, for HA, DA"},
    {0xF32C, "vowel sign II with candrabindu, moved left for KA and PHA (U+F32A + CANDRABINDU)"},
    {0xF32D, "vowel sign II with candrabindu, moved left for HA and DA (U+F32B + CANDRABINDU)"},
    {0xF32E, "vowel sign II with candrabindu"},
    {0xF337, "KA+VIRAMA+SSA ligature (kṣa)"},
    {0xF338, "JA+VIRAMA+NYA ligature (jña)"},
    {0xF339, "TA+VIRAMA+NA ligature (tna)"},
    {0xF33A, "KA half form (KA+VIRAMA before a consonant)"},
    {0xF33B, "KHA half form (KHA+VIRAMA before a consonant)"},
    {0xF33C, "GA half form (GA+VIRAMA before a consonant)"},
    {0xF33D, "GHA half form (GHA+VIRAMA before a consonant)"},
    {0xF33E, "CA half form (CA+VIRAMA before a consonant)"},
    {0xF33F, "JA half form (JA+VIRAMA before a consonant)"},
    {0xF340, "JHA half form (JHA+VIRAMA before a consonant)"},
    {0xF341, "NYA half form (NYA+VIRAMA before a consonant)"},
    {0xF342, "NNA half form (NNA+VIRAMA before a consonant)"},
    {0xF343, "TA half form (TA+VIRAMA before a consonant)"},
    {0xF344, "THA half form (THA+VIRAMA before a consonant)"},
    {0xF345, "DHA half form (DHA+VIRAMA before a consonant)"},
    {0xF346, "NA half form (NA+VIRAMA before a consonant)"},
    {0xF347, "PA half form (PA+VIRAMA before a consonant)"},
    {0xF348, "PHA half form (PHA+VIRAMA before a consonant)"},
    {0xF349, "BA half form (BA+VIRAMA before a consonant)"},
    {0xF34A, "BHA half form (BHA+VIRAMA before a consonant)"},
    {0xF34B, "MA half form (MA+VIRAMA before a consonant)"},
    {0xF34C, "YA half form (YA+VIRAMA before a consonant)"},
    {0xF34D, "LA half form (LA+VIRAMA before a consonant)"},
    {0xF34E, "VA half form (VA+VIRAMA before a consonant)"},
    {0xF34F, "SHA half form (SHA+VIRAMA before a consonant)"},
    {0xF350, "SSA half form (SSA+VIRAMA before a consonant)"},
    {0xF351, "SA half form (SA+VIRAMA before a consonant)"},
    {0xF352, "KSSA half form (kṣa ligature U+F337 + VIRAMA)"},
    {0xF353, "JNYA half form (jña ligature U+F338 + VIRAMA)"},
    {0xF354, "HA half form (HA+VIRAMA before a consonant)"},
    {0xF355, "LLA half form (LLA+VIRAMA before a consonant)"},
    {0xF3D1, "KA+VIRAMA+RA ligature (kra)"},
    {0xF3D2, "KHA+VIRAMA+RA ligature (khra)"},
    {0xF3D3, "GA+VIRAMA+RA ligature (gra)"},
    {0xF3D4, "GHA+VIRAMA+RA ligature (ghra)"},
    {0xF3D5, "CA+VIRAMA+RA ligature (cra)"},
    {0xF3D6, "CHA+VIRAMA+RA ligature (chra)"},
    {0xF3D7, "JA+VIRAMA+RA ligature (jra)"},
    {0xF3D8, "JHA+VIRAMA+RA ligature (jhra)"},
    {0xF3D9, "NNA+VIRAMA+RA ligature (nnra)"},
    {0xF3DA, "TA+VIRAMA+RA ligature (tra)"},
    {0xF3DB, "THA+VIRAMA+RA ligature (thra)"},
    {0xF3DC, "DA+VIRAMA+RA ligature (dra)"},
    {0xF3DD, "DHA+VIRAMA+RA ligature (dhra)"},
    {0xF3DE, "NA+VIRAMA+RA ligature (nra)"},
    {0xF3DF, "PA+VIRAMA+RA ligature (pra)"},
    {0xF3E0, "PHA+VIRAMA+RA ligature (phra)"},
    {0xF3E1, "BA+VIRAMA+RA ligature (bra)"},
    {0xF3E2, "BHA+VIRAMA+RA ligature (bhra)"},
    {0xF3E3, "MA+VIRAMA+RA ligature (mra)"},
    {0xF3E4, "YA+VIRAMA+RA ligature (yra)"},
    {0xF3E5, "LA+VIRAMA+RA ligature (lra)"},
    {0xF3E6, "VA+VIRAMA+RA ligature (vra)"},
    {0xF3E7, "SHA+VIRAMA+RA ligature (shra)"},
    {0xF3E8, "SSA+VIRAMA+RA ligature (ssra)"},
    {0xF3E9, "SA+VIRAMA+RA ligature (sra)"},
    {0xF3EA, "HA+VIRAMA+RA ligature (hra)"},
    {0xF554, "RA with vowel sign U (ru)"},
    {0xF555, "RA with vowel sign UU (rū)"},
    {0xF556, "vowel sign U raised for DA"},
    {0xF557, "vowel sign UU raised for DA"},
    {0xF558, "vowel sign U set to the right, for HA"},
    {0xF559, "vowel sign UU set to the right, for HA"},
    {0xF55A, "vowel sign E shifted left, for JHA"},
    {0xF55B, "anusvara shifted left, for JHA"},
    {0xF5A2, "TTA+VIRAMA+TTA: upper TTA of the stacked conjunct"},
    {0xF5A3, "TTHA+VIRAMA+TTHA stacked ligature (ṭhṭha)"},
    {0xF5A4, "DDA+VIRAMA+DDA: upper DDA of the stacked conjunct"},
    {0xF5A5, "DDHA+VIRAMA+DDHA stacked ligature (ḍhḍha)"},
    {0xF5A6, "DA+VIRAMA+DA stacked ligature (dda)"},
    {0xF5A7, "DA+VIRAMA+DHA ligature (ddha)"},
    {0xF5A8, "DA+VIRAMA+BHA ligature (dbha)"},
    {0xF5A9, "DA+VIRAMA+MA ligature (dma)"},
    {0xF5AA, "DA+VIRAMA+YA ligature (dya)"},
    {0xF5AB, "DA+VIRAMA+VA ligature (dva)"},
    {0xF5AC, "TTA+VIRAMA+TTHA stacked ligature (ṭṭha)"},
    {0xF5AD, "SA+VIRAMA+TA ligature (sta)"},
    {0xF61F, "TTA below-base form (lower half of stacked TTA+TTA)"},
    {0xF621, "DDA below-base form (lower half of stacked DDA+DDA)"},
};

}  // namespace

std::span<const GSUB> HindiGsubTable() {
    return kPairs;
}

std::span<const HindiGlyph> HindiGlyphs() {
    return kGlyphs;
}

}  // namespace brittle
