"""Every text the game shows, in its six languages: the string tables content/strings/<code>.json
and the resource that lists them. Level names come from the item manifest."""

# The localization codes, in the order of the texts below (not ISO: Chinese "ch", German "gr").
CODES = ("en", "ru", "es", "it", "ch", "gr")
MANIFEST_LANG = {"en": "en", "ru": "ru", "es": "es", "it": "it", "ch": "zh", "gr": "de"}


def t(en, ru, es, it, ch, gr):
    return dict(zip(CODES, (en, ru, es, it, ch, gr)))


TEXTS = {
    "settings.title": t("Settings", "Настройки", "Ajustes", "Impostazioni", "设置",
                        "Einstellungen"),
    "settings.music": t("Music", "Музыка", "Música", "Musica", "音乐", "Musik"),
    "settings.sounds": t("Sounds", "Звуки", "Sonidos", "Suoni", "声音", "Töne"),
    "menu.loading": t("Loading…", "Загрузка…", "Cargando…", "Caricamento…", "加载中……",
                      "Wird geladen…"),
    "privacy.tab.parents": t("Dear parents", "Родителям", "Padres", "Genitori", "致家长",
                             "Liebe Eltern"),
    "privacy.tab.policy": t("Privacy", "Конфиденциальность", "Privacidad", "Privacy", "隐私",
                            "Datenschutz"),
    "privacy.parents.text": t(
        "This game is made for young children. It collects no personal data, asks for no "
        "sign-in and has no purchases. Advertisements are shown only at the end of a level, "
        "are suitable for children and are not personalised.",
        "Эта игра создана для маленьких детей. Она не собирает личных данных, не просит "
        "входа в учётную запись и не содержит покупок. Реклама показывается только в конце "
        "уровня, подходит детям и не персонализируется.",
        "Este juego está hecho para niños pequeños. No recoge datos personales, no pide "
        "registrarse y no tiene compras. Los anuncios solo aparecen al final de un nivel, son "
        "aptos para niños y no están personalizados.",
        "Questo gioco è fatto per i bambini piccoli. Non raccoglie dati personali, non chiede "
        "di accedere e non ha acquisti. La pubblicità appare solo alla fine di un livello, è "
        "adatta ai bambini e non è personalizzata.",
        "本游戏专为幼儿设计。不收集个人信息，无需登录，没有任何购买。广告只在关卡结束时出现，"
        "适合儿童观看，且不做个性化推荐。",
        "Dieses Spiel ist für kleine Kinder gemacht. Es sammelt keine persönlichen Daten, "
        "verlangt keine Anmeldung und hat keine Käufe. Werbung erscheint nur am Ende eines "
        "Levels, ist für Kinder geeignet und nicht personalisiert."),
    "privacy.policy.text": t(
        "Advertising requests are marked as directed at children, rated for general audiences "
        "and non-personalised. The full privacy policy is on our website.",
        "Запросы рекламы помечены как предназначенные для детей, с рейтингом «для всех» и без "
        "персонализации. Полная политика конфиденциальности — на нашем сайте.",
        "Las solicitudes de anuncios se marcan como dirigidas a niños, aptas para todos los "
        "públicos y no personalizadas. La política de privacidad completa está en nuestra web.",
        "Le richieste pubblicitarie sono indicate come rivolte ai bambini, adatte a tutti e non "
        "personalizzate. L'informativa completa sulla privacy è sul nostro sito.",
        "广告请求均标记为面向儿童、适合所有年龄段且不做个性化。完整的隐私政策请见我们的网站。",
        "Werbeanfragen sind als an Kinder gerichtet, für alle Altersgruppen freigegeben und "
        "nicht personalisiert gekennzeichnet. Die vollständige Datenschutzerklärung steht auf "
        "unserer Website."),
    "privacy.policy.link": t("Read the privacy policy", "Политика конфиденциальности",
                             "Leer la política de privacidad", "Leggi l'informativa",
                             "阅读隐私政策", "Datenschutzerklärung lesen"),
    "privacy.agree": t("I agree", "Согласен", "Acepto", "Accetto", "我同意", "Einverstanden"),
    # Read by a parent: it says whom it asks and where the rating goes.
    "rate.text": t("Dear parents, does your child enjoy the game? Please rate it in the store.",
                   "Уважаемые родители, нравится ли игра вашему ребёнку? Пожалуйста, оцените "
                   "её в магазине.",
                   "Queridos padres: ¿a su hijo le gusta el juego? Por favor, valórelo en la "
                   "tienda.",
                   "Cari genitori, il gioco piace a vostro figlio? Per favore, valutatelo "
                   "nello store.",
                   "亲爱的家长，您的孩子喜欢这个游戏吗？请在应用商店为我们评分。",
                   "Liebe Eltern, gefällt Ihrem Kind das Spiel? Bitte bewerten Sie es im Store."),
    "rate.yes": t("Rate it", "Оценить", "Valorar", "Valuta", "去评分", "Bewerten"),
    "rate.later": t("Not now", "Не сейчас", "Ahora no", "Non ora", "以后再说", "Nicht jetzt"),
    "gate.grownups": t("This is for grown-ups. Please ask a grown-up!",
                       "Это для взрослых. Позови маму или папу!",
                       "Esto es para los mayores. ¡Pide ayuda a un adulto!",
                       "Questo è per i grandi. Chiedi aiuto a un adulto!",
                       "这是给大人的。请找爸爸妈妈帮忙！",
                       "Das ist für Erwachsene. Bitte frag Mama oder Papa!"),
    # {numbers}: the three numbers as words, joined by gate.separator.
    "gate.task": t("Tap the numbers {numbers} in this order.", "Нажмите цифры {numbers} по порядку.",
                   "Toque los números {numbers} en este orden.",
                   "Tocchi i numeri {numbers} in quest'ordine.", "请按顺序点击数字：{numbers}。",
                   "Tippen Sie die Zahlen {numbers} der Reihe nach an."),
    # After a wrong number, before the new task.
    "gate.wrong": t("That was not right. Here is a new one.", "Не та цифра. Вот новое задание.",
                    "No era ese. Aquí tiene otro.", "Non era quello. Eccone un altro.",
                    "不对哦。请再试一次新的数字。",
                    "Das war nicht richtig. Hier ist eine neue Aufgabe."),
    # A no-break space keeps the three numbers on one line.
    "gate.separator": t(",\u00a0", ",\u00a0", ",\u00a0", ",\u00a0", "、", ",\u00a0"),
    "ads.testCard": t("Advertisement — test card", "Реклама — тестовая карточка",
                      "Anuncio — tarjeta de prueba", "Pubblicità — scheda di prova",
                      "广告——测试卡片", "Werbung — Testkarte"),
    "ads.closeHint": t("Tap to close", "Нажмите, чтобы закрыть", "Toca para cerrar",
                       "Tocca per chiudere", "点击关闭", "Zum Schließen tippen"),
}

# The gate's numbers as words. Chinese uses the financial numerals, which every adult reads and
# young children have not learnt (the everyday 一 二 三 are among a child's first characters).
NUMBERS = {
    "en": ("zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"),
    "ru": ("ноль", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"),
    "es": ("cero", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"),
    "it": ("zero", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove"),
    "ch": ("零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"),
    "gr": ("null", "eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun"),
}


def level_key(n):
    return f"menu.level.{n}"


def tables(manifest):
    """{code: {key: text}} for every language."""
    out = {code: {} for code in CODES}
    for key, texts in TEXTS.items():
        for code in CODES:
            out[code][key] = texts[code]
    for code in CODES:
        for n, word in enumerate(NUMBERS[code]):
            out[code][f"gate.number.{n}"] = word
    for level in manifest["levels"]:
        for code in CODES:
            out[code][level_key(level["number"])] = level["title"][MANIFEST_LANG[code]]
    return {code: dict(sorted(table.items())) for code, table in out.items()}


def files(manifest):
    result = {f"strings/{code}.json": table for code, table in tables(manifest).items()}
    result["resources/Localization.json"] = {"name": "Localization", "objects": [
        {"id": "localization", "name": "Localization", "components": [
            {"type": "LocalizationTables",
             "fields": {"tables": [f"strings/{code}.json" for code in CODES]}}]}]}
    return result
