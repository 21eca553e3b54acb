"""What the default content pack holds: levels, their items with spoken names, the guide's lines.

Names are the plain words a small child knows, in the six game languages. Chinese has its Hanzi
for display and pinyin with tone numbers for the voice (the Mandarin voice reads pinyin well and
Hanzi badly). Tone numbers are dictionary tones, except that the tone changes of 一 (yi) are
written as spoken, because the voice applies the third-tone change by itself but not those.
"""

LANGUAGES = ("en", "ru", "es", "it", "zh", "de")


def item(item_id, en, ru, es, it, zh, pinyin, de):
    return {"id": item_id, "names": {"en": en, "ru": ru, "es": es, "it": it, "zh": zh, "de": de},
            "pinyin": pinyin}


def title(en, ru, es, it, zh, de):
    return {"en": en, "ru": ru, "es": es, "it": it, "zh": zh, "de": de}


def group(group_id, items, named=None):
    """A set of items found together; a level's first set goes by the level's title."""
    return {"id": group_id, "title": named, "items": items}


def level(number, theme, level_title, groups, mini_game=None):
    groups[0] = dict(groups[0], title=level_title)
    entry = {"number": number, "theme": theme}
    if mini_game:
        entry["miniGame"] = mini_game
    return dict(entry, title=level_title, groups=groups)


# Each level: its theme, title, and groups. The first group is the set found first; any further
# group follows once that one is complete (the level 4 forest turns to night, level 8 moves
# indoors for the holiday).
LEVELS = [
    level(1, "farm", title("Farm", "Ферма", "Granja", "Fattoria", "农场", "Bauernhof"), [
        group("farm", [
            item("cow", "cow", "корова", "vaca", "mucca", "奶牛", "nai3 niu2", "Kuh"),
            item("pig", "pig", "свинья", "cerdo", "maiale", "猪", "zhu1", "Schwein"),
            item("sheep", "sheep", "овечка", "oveja", "pecora", "绵羊", "mian2 yang2",
                 "Schaf"),
            item("horse", "horse", "лошадь", "caballo", "cavallo", "马", "ma3", "Pferd"),
            item("hen", "hen", "курица", "gallina", "gallina", "母鸡", "mu3 ji1", "Huhn"),
            item("goat", "goat", "коза", "cabra", "capra", "山羊", "shan1 yang2", "Ziege"),
            item("dog", "dog", "собака", "perro", "cane", "小狗", "xiao3 gou3", "Hund"),
            item("cat", "cat", "кошка", "gato", "gatto", "小猫", "xiao3 mao1", "Katze"),
        ]),
    ]),
    level(2, "garden", title("Garden", "Сад", "Jardín", "Giardino", "花园", "Garten"), [
        group("garden", [
            item("butterfly", "butterfly", "бабочка", "mariposa", "farfalla", "蝴蝶",
                 "hu2 die2", "Schmetterling"),
            item("ladybug", "ladybug", "божья коровка", "mariquita", "coccinella", "瓢虫",
                 "piao2 chong2", "Marienkäfer"),
            item("snail", "snail", "улитка", "caracol", "lumaca", "蜗牛", "wo1 niu2",
                 "Schnecke"),
            item("bee", "bee", "пчела", "abeja", "ape", "蜜蜂", "mi4 feng1", "Biene"),
            item("flower", "flower", "цветок", "flor", "fiore", "花", "hua1", "Blume"),
            item("apple", "apple", "яблоко", "manzana", "mela", "苹果", "ping2 guo3", "Apfel"),
            item("carrot", "carrot", "морковка", "zanahoria", "carota", "胡萝卜",
                 "hu2 luo2 bo5", "Karotte"),
            item("bird", "bird", "птичка", "pájaro", "uccellino", "小鸟", "xiao3 niao3",
                 "Vogel"),
        ]),
    ]),
    level(3, "pond", title("Pond", "Пруд", "Estanque", "Stagno", "池塘", "Teich"), [
        group("pond", [
            item("duck", "duck", "утка", "pato", "anatra", "鸭子", "ya1 zi5", "Ente"),
            item("fish", "fish", "рыбка", "pez", "pesce", "小鱼", "xiao3 yu2", "Fisch"),
            item("turtle", "turtle", "черепаха", "tortuga", "tartaruga", "乌龟", "wu1 gui1",
                 "Schildkröte"),
            item("swan", "swan", "лебедь", "cisne", "cigno", "天鹅", "tian1 e2", "Schwan"),
            item("boat", "boat", "лодка", "barca", "barca", "小船", "xiao3 chuan2", "Boot"),
            item("frog", "frog", "лягушка", "rana", "rana", "青蛙", "qing1 wa1", "Frosch"),
            item("dragonfly", "dragonfly", "стрекоза", "libélula", "libellula", "蜻蜓",
                 "qing1 ting2", "Libelle"),
        ]),
    ], mini_game="pondChoir"),
    level(4, "forest", title("Forest", "Лес", "Bosque", "Bosco", "森林", "Wald"), [
        group("forest_day", [
            item("bear", "bear", "медведь", "oso", "orso", "熊", "xiong2", "Bär"),
            item("fox", "fox", "лиса", "zorro", "volpe", "狐狸", "hu2 li5", "Fuchs"),
            item("rabbit", "rabbit", "заяц", "conejo", "coniglio", "兔子", "tu4 zi5",
                 "Hase"),
            item("squirrel", "squirrel", "белка", "ardilla", "scoiattolo", "松鼠",
                 "song1 shu3", "Eichhörnchen"),
            item("deer", "deer", "олень", "ciervo", "cervo", "小鹿", "xiao3 lu4",
                 "Hirsch"),
            item("mushroom", "mushroom", "гриб", "seta", "fungo", "蘑菇", "mo2 gu5",
                 "Pilz"),
        ]),
        group("forest_night", [
            item("owl", "owl", "сова", "búho", "gufo", "猫头鹰", "mao1 tou2 ying1", "Eule"),
            item("bat", "bat", "летучая мышь", "murciélago", "pipistrello", "蝙蝠",
                 "bian1 fu2", "Fledermaus"),
            item("wolf", "wolf", "волк", "lobo", "lupo", "狼", "lang2", "Wolf"),
            item("hedgehog", "hedgehog", "ёжик", "erizo", "riccio", "刺猬", "ci4 wei5",
                 "Igel"),
            item("moon", "moon", "луна", "luna", "luna", "月亮", "yue4 liang5", "Mond"),
            item("star", "star", "звезда", "estrella", "stella", "星星", "xing1 xing5",
                 "Stern"),
        ], named=title("Night forest", "Ночной лес", "Bosque de noche", "Bosco di notte",
                       "夜晚的森林", "Wald bei Nacht")),
    ]),
    level(5, "sea", title("Sea", "Море", "Mar", "Mare", "大海", "Meer"), [
        group("sea", [
            item("whale", "whale", "кит", "ballena", "balena", "鲸鱼", "jing1 yu2", "Wal"),
            item("dolphin", "dolphin", "дельфин", "delfín", "delfino", "海豚", "hai3 tun2",
                 "Delfin"),
            item("crab", "crab", "краб", "cangrejo", "granchio", "螃蟹", "pang2 xie4",
                 "Krabbe"),
            item("octopus", "octopus", "осьминог", "pulpo", "polpo", "章鱼", "zhang1 yu2",
                 "Krake"),
            item("starfish", "starfish", "морская звезда", "estrella de mar",
                 "stella marina", "海星", "hai3 xing1", "Seestern"),
            item("shell", "shell", "ракушка", "concha", "conchiglia", "贝壳", "bei4 ke2",
                 "Muschel"),
            item("seahorse", "seahorse", "морской конёк", "caballito de mar",
                 "cavalluccio marino", "海马", "hai3 ma3", "Seepferdchen"),
            item("jellyfish", "jellyfish", "медуза", "medusa", "medusa", "水母", "shui3 mu3",
                 "Qualle"),
            item("ship", "ship", "корабль", "barco", "nave", "轮船", "lun2 chuan2", "Schiff"),
            item("seagull", "seagull", "чайка", "gaviota", "gabbiano", "海鸥", "hai3 ou1",
                 "Möwe"),
        ]),
    ]),
    level(6, "house", title("House", "Дом", "Casa", "Casa", "家", "Haus"), [
        group("house", [
            item("ball", "ball", "мяч", "pelota", "palla", "皮球", "pi2 qiu2", "Ball"),
            item("teddy", "teddy bear", "мишка", "osito de peluche", "orsacchiotto",
                 "玩具熊", "wan2 ju4 xiong2", "Teddybär"),
            item("clock", "clock", "часы", "reloj", "orologio", "时钟", "shi2 zhong1", "Uhr"),
            item("lamp", "lamp", "лампа", "lámpara", "lampada", "台灯", "tai2 deng1",
                 "Lampe"),
            item("cup", "cup", "чашка", "taza", "tazza", "杯子", "bei1 zi5", "Tasse"),
            item("bathtub", "bathtub", "ванна", "bañera", "vasca da bagno", "浴缸",
                 "yu4 gang1", "Badewanne"),
            item("soap", "soap", "мыло", "jabón", "sapone", "肥皂", "fei2 zao4", "Seife"),
            item("toothbrush", "toothbrush", "зубная щётка", "cepillo de dientes",
                 "spazzolino", "牙刷", "ya2 shua1", "Zahnbürste"),
        ]),
    ], mini_game="tongueCatch"),
    level(7, "zoo", title("Zoo", "Зоопарк", "Zoo", "Zoo", "动物园", "Zoo"), [
        group("zoo", [
            item("lion", "lion", "лев", "león", "leone", "狮子", "shi1 zi5", "Löwe"),
            item("elephant", "elephant", "слон", "elefante", "elefante", "大象",
                 "da4 xiang4", "Elefant"),
            item("giraffe", "giraffe", "жираф", "jirafa", "giraffa", "长颈鹿",
                 "chang2 jing3 lu4", "Giraffe"),
            item("zebra", "zebra", "зебра", "cebra", "zebra", "斑马", "ban1 ma3", "Zebra"),
            item("monkey", "monkey", "обезьяна", "mono", "scimmia", "猴子", "hou2 zi5",
                 "Affe"),
            item("hippo", "hippo", "бегемот", "hipopótamo", "ippopotamo", "河马", "he2 ma3",
                 "Nilpferd"),
            item("crocodile", "crocodile", "крокодил", "cocodrilo", "coccodrillo", "鳄鱼",
                 "e4 yu2", "Krokodil"),
            item("parrot", "parrot", "попугай", "loro", "pappagallo", "鹦鹉", "ying1 wu3",
                 "Papagei"),
        ]),
    ]),
    level(8, "winter", title("Winter", "Зима", "Invierno", "Inverno", "冬天", "Winter"), [
        group("winter_outdoors", [
            item("penguin", "penguin", "пингвин", "pingüino", "pinguino", "企鹅",
                 "qi3 e2", "Pinguin"),
            item("polarbear", "polar bear", "белый медведь", "oso polar",
                 "orso polare", "北极熊", "bei3 ji2 xiong2", "Eisbär"),
            item("seal", "seal", "тюлень", "foca", "foca", "海豹", "hai3 bao4", "Robbe"),
            item("snowman", "snowman", "снеговик", "muñeco de nieve", "pupazzo di neve",
                 "雪人", "xue3 ren2", "Schneemann"),
            item("sled", "sled", "санки", "trineo", "slitta", "雪橇", "xue3 qiao1",
                 "Schlitten"),
            item("scarf", "scarf", "шарф", "bufanda", "sciarpa", "围巾", "wei2 jin1",
                 "Schal"),
        ]),
        group("winter_holiday", [
            item("firtree", "Christmas tree", "ёлка", "árbol de Navidad",
                 "albero di Natale", "圣诞树", "sheng4 dan4 shu4", "Weihnachtsbaum"),
            item("gift", "present", "подарок", "regalo", "regalo", "礼物", "li3 wu4",
                 "Geschenk"),
            item("bell", "bell", "колокольчик", "campana", "campanella", "铃铛",
                 "ling2 dang1", "Glocke"),
            item("candle", "candle", "свеча", "vela", "candela", "蜡烛", "la4 zhu2",
                 "Kerze"),
            item("snowflake", "snowflake", "снежинка", "copo de nieve", "fiocco di neve",
                 "雪花", "xue3 hua1", "Schneeflocke"),
            item("skates", "skates", "коньки", "patines", "pattini", "冰鞋", "bing1 xie2",
                 "Schlittschuhe"),
        ], named=title("Holiday", "Праздник", "Fiesta", "Festa", "节日", "Fest")),
    ]),
]


def line(line_id, en, ru, es, it, zh, pinyin, de):
    return {"id": line_id, "text": {"en": en, "ru": ru, "es": es, "it": it, "zh": zh, "de": de},
            "pinyin": pinyin}


# The guide's lines, by the moment it says them. Each kind holds a small set: the guide picks one
# at random, so a child hears some variety.
GUIDE_LINES = {
    "hello": [
        line("pomsy_hello_1", "Hello! Let's find everyone!", "Привет! Давай всех найдём!",
             "¡Hola! ¡Vamos a encontrarlos a todos!", "Ciao! Troviamoli tutti!",
             "你好！我们一起找一找吧！", "ni3 hao3! wo3 men5 yi4 qi3 zhao3 yi5 zhao3 ba5!",
             "Hallo! Lass uns alle finden!"),
        line("pomsy_hello_2", "Hi there! Let's play!", "Привет! Давай играть!",
             "¡Hola! ¡Vamos a jugar!", "Ciao! Giochiamo!", "你好！我们来玩吧！",
             "ni3 hao3! wo3 men5 lai2 wan2 ba5!", "Hallo! Lass uns spielen!"),
    ],
    "what": [
        line("pomsy_what_1", "Where is everyone? Tap and find!", "Где же все? Нажми и найди!",
             "¿Dónde están todos? ¡Toca y encuentra!", "Dove sono tutti? Tocca e trova!",
             "大家在哪里？点一点，找一找！",
             "da4 jia1 zai4 na3 li3? dian3 yi5 dian3, zhao3 yi5 zhao3!",
             "Wo sind sie alle? Tippe und finde!"),
        line("pomsy_what_2", "Can you see someone? Tap on it!", "Кого ты видишь? Нажми на него!",
             "¿Ves a alguien? ¡Tócalo!", "Vedi qualcuno? Toccalo!", "你看见谁了？点一下吧！",
             "ni3 kan4 jian4 shei2 le5? dian3 yi2 xia4 ba5!", "Siehst du jemanden? Tippe darauf!"),
    ],
    "way": [
        line("pomsy_way_1", "Great! Halfway there!", "Молодец! Уже половина!",
             "¡Muy bien! ¡Ya vas por la mitad!", "Ottimo! Sei a metà!",
             "真棒！已经找到一半了！", "zhen1 bang4! yi3 jing1 zhao3 dao4 yi2 ban4 le5!",
             "Super! Die Hälfte hast du schon!"),
        line("pomsy_way_2", "Well done! Keep looking!", "Отлично! Ищи дальше!",
             "¡Genial! ¡Sigue buscando!", "Benissimo! Continua a cercare!",
             "太好了！继续找吧！", "tai4 hao3 le5! ji4 xu4 zhao3 ba5!", "Toll! Such weiter!"),
    ],
    "praise": [
        line("pomsy_praise_1", "Hooray! You found them all!", "Ура! Все найдены!",
             "¡Hurra! ¡Los encontraste todos!", "Evviva! Li hai trovati tutti!",
             "太棒了！你全都找到了！", "tai4 bang4 le5! ni3 quan2 dou1 zhao3 dao4 le5!",
             "Hurra! Du hast alle gefunden!"),
    ],
    "menuHello": [
        line("pomsy_menu_hello", "Hello! I am Pomsy. Let's play together!",
             "Привет! Я Помси. Давай играть вместе!",
             "¡Hola! Soy Pomsy. ¡Vamos a jugar juntos!", "Ciao! Sono Pomsy. Giochiamo insieme!",
             "你好！我是波姆西。我们一起玩吧！",
             "ni3 hao3! wo3 shi4 bo1 mu3 xi1. wo3 men5 yi4 qi3 wan2 ba5!",
             "Hallo! Ich bin Pomsy. Lass uns zusammen spielen!"),
    ],
}

# Lines for the mini games' start and the parental gate, which the scenes may play.
OTHER_LINES = {
    "tongueCatch": [
        line("mini_tongue", "Tap to help the frog catch the dragonflies!",
             "Нажимай, и лягушка поймает стрекоз!",
             "¡Toca para que la rana atrape las libélulas!",
             "Tocca e aiuta la rana a prendere le libellule!",
             "点一点，帮青蛙抓蜻蜓！", "dian3 yi5 dian3, bang1 qing1 wa1 zhua1 qing1 ting2!",
             "Tippe, damit der Frosch die Libellen fängt!"),
    ],
    "pondChoir": [
        line("mini_choir", "Listen to the frogs, then sing along!",
             "Послушай лягушек и спой вместе с ними!",
             "¡Escucha a las ranas y canta con ellas!",
             "Ascolta le rane e canta con loro!",
             "听青蛙唱歌，然后跟着唱！", "ting1 qing1 wa1 chang4 ge1, ran2 hou4 gen1 zhe5 chang4!",
             "Hör den Fröschen zu und sing mit!"),
    ],
    "parentGate": [
        line("gate_grownup", "This is for grown-ups. Please ask a grown-up!",
             "Это для взрослых. Позови маму или папу!",
             "Esto es para los mayores. ¡Pide ayuda a un adulto!",
             "Questo è per i grandi. Chiedi aiuto a un adulto!",
             "这是给大人的。请找爸爸妈妈帮忙！",
             "zhe4 shi4 gei3 da4 ren2 de5. qing3 zhao3 ba4 ba5 ma1 ma5 bang1 mang2!",
             "Das ist für Erwachsene. Bitte frag Mama oder Papa!"),
    ],
}


def all_items():
    for level in LEVELS:
        for group in level["groups"]:
            for it in group["items"]:
                yield level, group, it


def check_catalog():
    """Catch slips in the tables before anything is generated."""
    problems = []
    seen = {}
    for level, group, it in all_items():
        where = f"level {level['number']} group {group['id']} item {it['id']!r}"
        if not it["id"].isascii() or not it["id"].replace("_", "").isalnum() \
                or it["id"] != it["id"].lower():
            problems.append(f"{where}: id must be lowercase ascii letters, digits or _")
        if it["id"] in seen:
            problems.append(f"{where}: id already used in {seen[it['id']]}")
        seen[it["id"]] = where
        for lang in LANGUAGES:
            if not it["names"].get(lang):
                problems.append(f"{where}: no {lang} name")
        if not it["pinyin"] or not all(s[-1] in "12345" for s in it["pinyin"].split()):
            problems.append(f"{where}: pinyin {it['pinyin']!r} needs a tone number per syllable")
    for kind, lines in list(GUIDE_LINES.items()) + list(OTHER_LINES.items()):
        for ln in lines:
            for lang in LANGUAGES:
                if not ln["text"].get(lang):
                    problems.append(f"line {ln['id']} ({kind}): no {lang} text")
            if ln["id"] in seen:
                problems.append(f"line {ln['id']}: id already used in {seen[ln['id']]}")
            seen[ln["id"]] = f"line {ln['id']}"
    if len(LEVELS) != 8 or [lv["number"] for lv in LEVELS] != list(range(1, 9)):
        problems.append("levels must be numbered 1 to 8 in order")
    return problems
