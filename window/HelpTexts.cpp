/*
 * Builds the fixed and filled-in sentences the help shows: the rich-text introduction, the wording
 * of key rows and a field's tool tip. The functions keep no state; those with parameters put the
 * caller's text into a pattern.
 */
#include "window/HelpTexts.h"

QString HelpHowToText() {
    return QStringLiteral(
        "<p><b>使用方法</b></p>"
        "<p>用按鈕、鍵盤或貼上輸入算式，按「=」計算。視窗上方有四個欄位："
        "「請輸入算式」是正在輸入的算式；「狀態」在算式還不完整時提示；"
        "「後序表示法」是按「=」後算式的後序寫法；「運算值」是計算結果。</p>"
        "<p><b>後序表示法</b>把運算子寫在它的兩個數之後，各項以逗號分隔："
        "(1+2)*3 寫成 1,2,+,,3,*,。由左往右讀，遇到運算子就用它前面的兩個數計算，"
        "結果代替那兩個數：1 加 2 得 3，再乘以 3 得 9。</p>"
        "<p><b>負數</b>寫在括號裡：依序按「(」「-」「3」「)」得到 (-3)，例如 5*(-3)。"
        "算式開頭的負號可以直接按「-」。</p>"
        "<p><b>按鍵沒有作用</b>是因為算式在那個位置不能接這個符號，例如第二個小數點、"
        "「)」後面的數字、運算子後面的運算子；算式維持原樣。</p>"
        "<p><b>其他功能</b>在每個欄位的右鍵選單（也可以按 Shift+F10 或選單鍵）："
        "歷史紀錄、設定、視窗置頂、說明。下面列出所有按鍵。</p>");
}

QString HelpKeyListTitle() { return QStringLiteral("按鍵"); }

QString HelpRowText(const QString& keys, const QString& action) {
    // Both values go in through one arg() call, so a "%2" inside `keys` stays as typed; chained
    // calls would replace it with `action`.
    return QStringLiteral("%1：%2").arg(keys, action);
}

QString SameNameKeysHelpText() { return QStringLiteral("按同名的按鈕"); }

// `captions` must arrive already bracketed and joined, since only the words before them are added
// here.
QString OtherNameKeysHelpText(const QString& captions) {
    return QStringLiteral("分別按%1").arg(captions);
}

QString EnterAndSpaceKeysText() { return QStringLiteral("Enter、空白鍵"); }
QString EnterKeysText() { return QStringLiteral("Enter、數字鍵盤的 Enter"); }
QString SpaceKeyText() { return QStringLiteral("空白鍵"); }
QString FocusedButtonHelpText() { return QStringLiteral("按有焦點的按鈕"); }
QString EnterCalculatesHelpText() {
    return QStringLiteral("在計算機視窗的任何地方按「=」（設定「Enter 鍵計算」已開啟）");
}

QString MoveFocusKeysText() { return QStringLiteral("Tab、Shift+Tab、方向鍵"); }
QString MoveFocusHelpText() { return QStringLiteral("移動焦點"); }

QString FieldMenuTipText(const QString& items) {
    return QStringLiteral("按右鍵（或 Shift+F10、選單鍵）開啟選單：%1").arg(items);
}
