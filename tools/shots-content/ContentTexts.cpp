#include "ContentTexts.h"

namespace shotscontent {

namespace {

// The same private details in every language, so every page has as many to find.
std::vector<Detail> details(const QString& email, const QString& phone, const QString& card, const QString& iban)
{
    return {
        {email, QStringLiteral("mara.lindqvist@example.com")},
        {phone, QStringLiteral("+1 415 555 0134")},
        {card, QStringLiteral("4111 1111 1111 1111")},
        {iban, QStringLiteral("DE89 3704 0044 0532 0130 00")},
    };
}

ContentTexts english()
{
    ContentTexts t;
    t.folder = QStringLiteral("en-US");
    t.families = {QStringLiteral("Inter"), QStringLiteral("DejaVu Sans")};
    t.caption = QStringLiteral("Make room for what matters.");
    t.dashboardTitle = QStringLiteral("Quarterly overview");
    t.tiles = {QStringLiteral("Visitors"), QStringLiteral("Sign-ups"), QStringLiteral("Revenue"), QStringLiteral("Churn")};
    t.tileValues = {QStringLiteral("48,210"), QStringLiteral("3,902"), QStringLiteral("$128k"), QStringLiteral("1.8%")};
    t.chartTitle = QStringLiteral("Weekly active teams");
    t.months = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
                QStringLiteral("May"), QStringLiteral("Jun")};
    t.callout = QStringLiteral("Best week so far");
    t.sideItems = {QStringLiteral("Launch review"), QStringLiteral("Pricing update"), QStringLiteral("Team offsite"),
                   QStringLiteral("Support backlog")};
    t.docTitle = QStringLiteral("Customer account");
    t.docGreeting = QStringLiteral("Please keep these details private.");
    t.details = details(QStringLiteral("E-mail"), QStringLiteral("Phone"), QStringLiteral("Card"), QStringLiteral("IBAN"));
    t.docClosing = QStringLiteral("Updated by the billing team.");
    t.longTitle = QStringLiteral("Field notes");
    t.longHeadings = {QStringLiteral("Morning"), QStringLiteral("The harbour"), QStringLiteral("Markets"),
                      QStringLiteral("Afternoon"), QStringLiteral("The old town"), QStringLiteral("Evening")};
    t.longParagraph = QStringLiteral("We walked along the water before the city woke up. The light was soft, the "
                                     "streets were quiet and every corner had something worth writing down.");
    t.workTitle = QStringLiteral("Studio board");
    t.columns = {QStringLiteral("Ideas"), QStringLiteral("In progress"), QStringLiteral("Done")};
    t.cards = {QStringLiteral("Poster sketches"), QStringLiteral("Colour study"), QStringLiteral("Brand voice"),
               QStringLiteral("Photo shoot"), QStringLiteral("Web layout"), QStringLiteral("Logo refresh")};
    return t;
}

ContentTexts chinese()
{
    ContentTexts t;
    t.folder = QStringLiteral("zh-Hans");
    t.families = {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Inter")};
    t.caption = QStringLiteral("为重要的事留出位置。");
    t.dashboardTitle = QStringLiteral("季度概览");
    t.tiles = {QStringLiteral("访客"), QStringLiteral("注册"), QStringLiteral("收入"), QStringLiteral("流失率")};
    t.tileValues = {QStringLiteral("48,210"), QStringLiteral("3,902"), QStringLiteral("¥92万"), QStringLiteral("1.8%")};
    t.chartTitle = QStringLiteral("每周活跃团队");
    t.months = {QStringLiteral("1月"), QStringLiteral("2月"), QStringLiteral("3月"), QStringLiteral("4月"),
                QStringLiteral("5月"), QStringLiteral("6月")};
    t.callout = QStringLiteral("迄今最好的一周");
    t.sideItems = {QStringLiteral("发布回顾"), QStringLiteral("价格调整"), QStringLiteral("团队外出"), QStringLiteral("客服积压")};
    t.docTitle = QStringLiteral("客户账户");
    t.docGreeting = QStringLiteral("请妥善保管以下信息。");
    t.details = details(QStringLiteral("邮箱"), QStringLiteral("电话"), QStringLiteral("银行卡"), QStringLiteral("IBAN"));
    t.docClosing = QStringLiteral("由结算团队更新。");
    t.longTitle = QStringLiteral("旅行笔记");
    t.longHeadings = {QStringLiteral("清晨"), QStringLiteral("港口"), QStringLiteral("集市"), QStringLiteral("午后"),
                      QStringLiteral("老城"), QStringLiteral("傍晚")};
    t.longParagraph = QStringLiteral("城市醒来之前，我们沿着水边散步。光线柔和，街道安静，每个角落都有值得记下的东西。");
    t.workTitle = QStringLiteral("工作室看板");
    t.columns = {QStringLiteral("想法"), QStringLiteral("进行中"), QStringLiteral("已完成")};
    t.cards = {QStringLiteral("海报草图"), QStringLiteral("配色研究"), QStringLiteral("品牌语气"), QStringLiteral("照片拍摄"),
               QStringLiteral("网页布局"), QStringLiteral("标志更新")};
    return t;
}

ContentTexts japanese()
{
    ContentTexts t;
    t.folder = QStringLiteral("ja");
    t.families = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Inter")};
    t.caption = QStringLiteral("大切なことのために場所をあける。");
    t.dashboardTitle = QStringLiteral("四半期の概要");
    t.tiles = {QStringLiteral("訪問者"), QStringLiteral("登録"), QStringLiteral("売上"), QStringLiteral("解約率")};
    t.tileValues = {QStringLiteral("48,210"), QStringLiteral("3,902"), QStringLiteral("¥1,920万"), QStringLiteral("1.8%")};
    t.chartTitle = QStringLiteral("週ごとのアクティブチーム");
    t.months = {QStringLiteral("1月"), QStringLiteral("2月"), QStringLiteral("3月"), QStringLiteral("4月"),
                QStringLiteral("5月"), QStringLiteral("6月")};
    t.callout = QStringLiteral("これまでで最高の週");
    t.sideItems = {QStringLiteral("リリースの振り返り"), QStringLiteral("価格の改定"), QStringLiteral("チーム合宿"),
                   QStringLiteral("サポートの残件")};
    t.docTitle = QStringLiteral("お客様アカウント");
    t.docGreeting = QStringLiteral("以下の情報は大切に保管してください。");
    t.details = details(QStringLiteral("メール"), QStringLiteral("電話"), QStringLiteral("カード"), QStringLiteral("IBAN"));
    t.docClosing = QStringLiteral("請求チームが更新しました。");
    t.longTitle = QStringLiteral("旅のメモ");
    t.longHeadings = {QStringLiteral("朝"), QStringLiteral("港"), QStringLiteral("市場"), QStringLiteral("午後"),
                      QStringLiteral("旧市街"), QStringLiteral("夕方")};
    t.longParagraph = QStringLiteral("街が目を覚ます前に、私たちは水辺を歩いた。光はやわらかく、通りは静かで、どの角にも書き留めたいものがあった。");
    t.workTitle = QStringLiteral("スタジオボード");
    t.columns = {QStringLiteral("アイデア"), QStringLiteral("進行中"), QStringLiteral("完了")};
    t.cards = {QStringLiteral("ポスターの下描き"), QStringLiteral("配色の検討"), QStringLiteral("ブランドの語り口"),
               QStringLiteral("写真撮影"), QStringLiteral("ウェブのレイアウト"), QStringLiteral("ロゴの刷新")};
    return t;
}

ContentTexts german()
{
    ContentTexts t;
    t.folder = QStringLiteral("de-DE");
    t.families = {QStringLiteral("Inter"), QStringLiteral("DejaVu Sans")};
    t.caption = QStringLiteral("Platz für das, was zählt.");
    t.dashboardTitle = QStringLiteral("Quartalsübersicht");
    t.tiles = {QStringLiteral("Besucher"), QStringLiteral("Anmeldungen"), QStringLiteral("Umsatz"), QStringLiteral("Abwanderung")};
    t.tileValues = {QStringLiteral("48.210"), QStringLiteral("3.902"), QStringLiteral("118 T€"), QStringLiteral("1,8 %")};
    t.chartTitle = QStringLiteral("Aktive Teams pro Woche");
    t.months = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mär"), QStringLiteral("Apr"),
                QStringLiteral("Mai"), QStringLiteral("Jun")};
    t.callout = QStringLiteral("Beste Woche bisher");
    t.sideItems = {QStringLiteral("Launch-Rückblick"), QStringLiteral("Preisänderung"), QStringLiteral("Teamausflug"),
                   QStringLiteral("Support-Rückstand")};
    t.docTitle = QStringLiteral("Kundenkonto");
    t.docGreeting = QStringLiteral("Bitte behandeln Sie diese Angaben vertraulich.");
    t.details = details(QStringLiteral("E-Mail"), QStringLiteral("Telefon"), QStringLiteral("Karte"), QStringLiteral("IBAN"));
    t.docClosing = QStringLiteral("Aktualisiert von der Buchhaltung.");
    t.longTitle = QStringLiteral("Reisenotizen");
    t.longHeadings = {QStringLiteral("Morgen"), QStringLiteral("Der Hafen"), QStringLiteral("Märkte"),
                      QStringLiteral("Nachmittag"), QStringLiteral("Die Altstadt"), QStringLiteral("Abend")};
    t.longParagraph = QStringLiteral("Wir gingen am Wasser entlang, bevor die Stadt erwachte. Das Licht war weich, die "
                                     "Straßen still, und jede Ecke hatte etwas, das man aufschreiben wollte.");
    t.workTitle = QStringLiteral("Studio-Board");
    t.columns = {QStringLiteral("Ideen"), QStringLiteral("In Arbeit"), QStringLiteral("Fertig")};
    t.cards = {QStringLiteral("Plakatskizzen"), QStringLiteral("Farbstudie"), QStringLiteral("Markenstimme"),
               QStringLiteral("Fotoshooting"), QStringLiteral("Web-Layout"), QStringLiteral("Logo-Auffrischung")};
    return t;
}

} // namespace

const std::vector<ContentTexts>& allTexts()
{
    static const std::vector<ContentTexts> texts{english(), chinese(), japanese(), german()};
    return texts;
}

} // namespace shotscontent
