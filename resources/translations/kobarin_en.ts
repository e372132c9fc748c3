<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>CalcLogTemplate</name>
    <message>
        <source>初期値|%V=%H%C%E</source>
        <translation>Default|%V=%H%C%E</translation>
    </message>
    <message>
        <source>初期値|%V=%C(%E)</source>
        <translation>Default|%V=%C(%E)</translation>
    </message>
    <message>
        <source>CSVカンマ区切り|&quot;%=&quot;,&quot;%H&quot;,&quot;%C&quot;,&quot;%E&quot;,&quot;%V&quot;</source>
        <translation>CSV (comma separated)|&quot;%=&quot;,&quot;%H&quot;,&quot;%C&quot;,&quot;%E&quot;,&quot;%V&quot;</translation>
    </message>
    <message>
        <source>Tab区切り(表計算貼付用)|%=\T%H\T%C\T%E\T%V</source>
        <translation>Tab separated (for spreadsheets)|%=\T%H\T%C\T%E\T%V</translation>
    </message>
    <message>
        <source>以下の内容に置換されます。</source>
        <translation>These placeholders are replaced as follows.</translation>
    </message>
    <message>
        <source>%H → 被演算値</source>
        <translation>%H → operand</translation>
    </message>
    <message>
        <source>%C → 命令</source>
        <translation>%C → command</translation>
    </message>
    <message>
        <source>%E → 演算値</source>
        <translation>%E → operation value</translation>
    </message>
    <message>
        <source>%V → 値数</source>
        <translation>%V → result</translation>
    </message>
    <message>
        <source>\T → タブ</source>
        <translation>\T → tab</translation>
    </message>
    <message>
        <source>先頭から&quot;|&quot;までの文字列→コメントとして無視</source>
        <translation>Text from the start up to &quot;|&quot; → ignored as a comment</translation>
    </message>
</context>
<context>
    <name>ConversionCalc</name>
    <message>
        <source>長さ</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>オングストローム</source>
        <translation>Angstroms</translation>
    </message>
    <message>
        <source>ミリミクロン</source>
        <translation>Millimicrons</translation>
    </message>
    <message>
        <source>ミクロン</source>
        <translation>Microns</translation>
    </message>
    <message>
        <source>ミリメートル</source>
        <translation>Millimeters</translation>
    </message>
    <message>
        <source>センチメートル</source>
        <translation>Centimeters</translation>
    </message>
    <message>
        <source>デシメートル</source>
        <translation>Decimeters</translation>
    </message>
    <message>
        <source>メートル</source>
        <translation>Meters</translation>
    </message>
    <message>
        <source>デカメートル</source>
        <translation>Decameters</translation>
    </message>
    <message>
        <source>ヘクトメートル</source>
        <translation>Hectometers</translation>
    </message>
    <message>
        <source>キロメートル</source>
        <translation>Kilometers</translation>
    </message>
    <message>
        <source>メガメートル</source>
        <translation>Megameters</translation>
    </message>
    <message>
        <source>ギガメートル</source>
        <translation>Gigameters</translation>
    </message>
    <message>
        <source>インチ</source>
        <translation>Inches</translation>
    </message>
    <message>
        <source>フィート</source>
        <translation>Feet</translation>
    </message>
    <message>
        <source>ヤード</source>
        <translation>Yards</translation>
    </message>
    <message>
        <source>マイル</source>
        <translation>Miles</translation>
    </message>
    <message>
        <source>海里</source>
        <translation>Nautical miles</translation>
    </message>
    <message>
        <source>天文単位</source>
        <translation>Astronomical units</translation>
    </message>
    <message>
        <source>光年</source>
        <translation>Light years</translation>
    </message>
    <message>
        <source>パーセク</source>
        <translation>Parsecs</translation>
    </message>
    <message>
        <source>キュービット</source>
        <translation>Cubits</translation>
    </message>
    <message>
        <source>ファゾム</source>
        <translation>Fathoms</translation>
    </message>
    <message>
        <source>ファーロング</source>
        <translation>Furlongs</translation>
    </message>
    <message>
        <source>チェーン</source>
        <translation>Chains</translation>
    </message>
    <message>
        <source>リンク</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>パイカ</source>
        <translation>Picas</translation>
    </message>
    <message>
        <source>ポイント</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>マイクロメートル</source>
        <translation>Micrometers</translation>
    </message>
    <message>
        <source>ナノメートル</source>
        <translation>Nanometers</translation>
    </message>
    <message>
        <source>ピコメートル</source>
        <translation>Picometers</translation>
    </message>
    <message>
        <source>面積</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>平方ミリメートル</source>
        <translation>Square millimeters</translation>
    </message>
    <message>
        <source>平方センチメートル</source>
        <translation>Square centimeters</translation>
    </message>
    <message>
        <source>平方デシメートル</source>
        <translation>Square decimeters</translation>
    </message>
    <message>
        <source>平方メートル</source>
        <translation>Square meters</translation>
    </message>
    <message>
        <source>平方デカメートル</source>
        <translation>Square decameters</translation>
    </message>
    <message>
        <source>平方ヘクトメートル</source>
        <translation>Square hectometers</translation>
    </message>
    <message>
        <source>平方キロメートル</source>
        <translation>Square kilometers</translation>
    </message>
    <message>
        <source>平方インチ</source>
        <translation>Square inches</translation>
    </message>
    <message>
        <source>平方フィート</source>
        <translation>Square feet</translation>
    </message>
    <message>
        <source>平方ヤード</source>
        <translation>Square yards</translation>
    </message>
    <message>
        <source>平方マイル</source>
        <translation>Square miles</translation>
    </message>
    <message>
        <source>エーカー</source>
        <translation>Acres</translation>
    </message>
    <message>
        <source>センタール</source>
        <translation>Centares</translation>
    </message>
    <message>
        <source>アール</source>
        <translation>Ares</translation>
    </message>
    <message>
        <source>ヘクタール</source>
        <translation>Hectares</translation>
    </message>
    <message>
        <source>体積</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>立方ミリメートル</source>
        <translation>Cubic millimeters</translation>
    </message>
    <message>
        <source>立方センチ</source>
        <translation>Cubic centimeters</translation>
    </message>
    <message>
        <source>立方デシメートル</source>
        <translation>Cubic decimeters</translation>
    </message>
    <message>
        <source>立方メートル</source>
        <translation>Cubic meters</translation>
    </message>
    <message>
        <source>立方デカメートル</source>
        <translation>Cubic decameters</translation>
    </message>
    <message>
        <source>立方ヘクトメートル</source>
        <translation>Cubic hectometers</translation>
    </message>
    <message>
        <source>立方キロメートル</source>
        <translation>Cubic kilometers</translation>
    </message>
    <message>
        <source>立方インチ</source>
        <translation>Cubic inches</translation>
    </message>
    <message>
        <source>立方フィート</source>
        <translation>Cubic feet</translation>
    </message>
    <message>
        <source>立方ヤード</source>
        <translation>Cubic yards</translation>
    </message>
    <message>
        <source>立方マイル</source>
        <translation>Cubic miles</translation>
    </message>
    <message>
        <source>ミリリットル</source>
        <translation>Milliliters</translation>
    </message>
    <message>
        <source>センチリットル</source>
        <translation>Centiliters</translation>
    </message>
    <message>
        <source>デシリットル</source>
        <translation>Deciliters</translation>
    </message>
    <message>
        <source>リットル</source>
        <translation>Liters</translation>
    </message>
    <message>
        <source>デカリットル</source>
        <translation>Decaliters</translation>
    </message>
    <message>
        <source>ヘクトリットル</source>
        <translation>Hectoliters</translation>
    </message>
    <message>
        <source>キロリットル</source>
        <translation>Kiloliters</translation>
    </message>
    <message>
        <source>エーカーフィート</source>
        <translation>Acre-feet</translation>
    </message>
    <message>
        <source>エーカーインチ</source>
        <translation>Acre-inches</translation>
    </message>
    <message>
        <source>デシステール</source>
        <translation>Decisteres</translation>
    </message>
    <message>
        <source>ステール</source>
        <translation>Steres</translation>
    </message>
    <message>
        <source>デカステール</source>
        <translation>Decasteres</translation>
    </message>
    <message>
        <source>液用ガロン</source>
        <translation>Fluid gallons</translation>
    </message>
    <message>
        <source>液用クオート</source>
        <translation>Fluid quarts</translation>
    </message>
    <message>
        <source>液用パイント</source>
        <translation>Fluid pints</translation>
    </message>
    <message>
        <source>液用ジル</source>
        <translation>Fluid gills</translation>
    </message>
    <message>
        <source>液用オンス</source>
        <translation>Fluid ounces</translation>
    </message>
    <message>
        <source>穀用ガロン</source>
        <translation>Dry gallons</translation>
    </message>
    <message>
        <source>穀用クオート</source>
        <translation>Dry quarts</translation>
    </message>
    <message>
        <source>穀用パイント</source>
        <translation>Dry pints</translation>
    </message>
    <message>
        <source>穀用ブッシェル</source>
        <translation>Dry bushels</translation>
    </message>
    <message>
        <source>ガロン(英)</source>
        <translation>UK gallons</translation>
    </message>
    <message>
        <source>クオート(英)</source>
        <translation>UK quarts</translation>
    </message>
    <message>
        <source>パイント(英)</source>
        <translation>UK pints</translation>
    </message>
    <message>
        <source>ジル(英)</source>
        <translation>UK gills</translation>
    </message>
    <message>
        <source>オンス(英)</source>
        <translation>UK ounces</translation>
    </message>
    <message>
        <source>ブッシェル(英)</source>
        <translation>UK bushels</translation>
    </message>
    <message>
        <source>質量</source>
        <translation>Mass</translation>
    </message>
    <message>
        <source>ナノグラム</source>
        <translation>Nanograms</translation>
    </message>
    <message>
        <source>マイクログラム</source>
        <translation>Micrograms</translation>
    </message>
    <message>
        <source>ミリグラム</source>
        <translation>Milligrams</translation>
    </message>
    <message>
        <source>センチグラム</source>
        <translation>Centigrams</translation>
    </message>
    <message>
        <source>デシグラム</source>
        <translation>Decigrams</translation>
    </message>
    <message>
        <source>グラム</source>
        <translation>Grams</translation>
    </message>
    <message>
        <source>デカグラム</source>
        <translation>Decagrams</translation>
    </message>
    <message>
        <source>ヘクトグラム</source>
        <translation>Hectograms</translation>
    </message>
    <message>
        <source>キログラム</source>
        <translation>Kilograms</translation>
    </message>
    <message>
        <source>メートルトン</source>
        <translation>Metric tons</translation>
    </message>
    <message>
        <source>ドラム</source>
        <translation>Drams</translation>
    </message>
    <message>
        <source>グレイン</source>
        <translation>Grains</translation>
    </message>
    <message>
        <source>トン</source>
        <translation>Tons</translation>
    </message>
    <message>
        <source>英トン</source>
        <translation>Long tons</translation>
    </message>
    <message>
        <source>オンズ</source>
        <translation>Ounces</translation>
    </message>
    <message>
        <source>ポンド</source>
        <translation>Pounds</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>摂氏</source>
        <translation>Celsius</translation>
    </message>
    <message>
        <source>ケルビン</source>
        <translation>Kelvin</translation>
    </message>
    <message>
        <source>華氏</source>
        <translation>Fahrenheit</translation>
    </message>
    <message>
        <source>列氏</source>
        <translation>Réaumur</translation>
    </message>
    <message>
        <source>角度</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>情報量</source>
        <translation>Data size</translation>
    </message>
    <message>
        <source>圧力</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>メガパスカル</source>
        <translation>Megapascals</translation>
    </message>
    <message>
        <source>ヘクトパスカル</source>
        <translation>Hectopascals</translation>
    </message>
    <message>
        <source>パスカル</source>
        <translation>Pascals</translation>
    </message>
    <message>
        <source>気圧</source>
        <translation>Atmospheres</translation>
    </message>
    <message>
        <source>水銀柱メートル</source>
        <translation>Meters of mercury</translation>
    </message>
    <message>
        <source>水銀柱ミリメートル</source>
        <translation>Millimeters of mercury</translation>
    </message>
    <message>
        <source>水柱メートル</source>
        <translation>Meters of water</translation>
    </message>
    <message>
        <source>キログラムパー平方センチ</source>
        <translation>Kilograms per square centimeter</translation>
    </message>
    <message>
        <source>速さ・速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>センチメートル毎秒</source>
        <translation>Centimeters per second</translation>
    </message>
    <message>
        <source>メートル毎秒</source>
        <translation>Meters per second</translation>
    </message>
    <message>
        <source>メートル毎分</source>
        <translation>Meters per minute</translation>
    </message>
    <message>
        <source>キロメートル毎時</source>
        <translation>Kilometers per hour</translation>
    </message>
    <message>
        <source>フィート毎秒</source>
        <translation>Feet per second</translation>
    </message>
    <message>
        <source>フィート毎分</source>
        <translation>Feet per minute</translation>
    </message>
    <message>
        <source>マイル毎時</source>
        <translation>Miles per hour</translation>
    </message>
    <message>
        <source>ノット</source>
        <translation>Knots</translation>
    </message>
    <message>
        <source>エネルギー</source>
        <translation>Energy</translation>
    </message>
    <message>
        <source>ジュール</source>
        <translation>Joules</translation>
    </message>
    <message>
        <source>キロワット時</source>
        <translation>Kilowatt hours</translation>
    </message>
    <message>
        <source>電子ボルト</source>
        <translation>Electronvolts</translation>
    </message>
    <message>
        <source>重量キログラムメートル</source>
        <translation>Kilogram-force meters</translation>
    </message>
    <message>
        <source>カロリー</source>
        <translation>Calories</translation>
    </message>
    <message>
        <source>キログラム(相対論的)</source>
        <translation>Kilograms (relativistic)</translation>
    </message>
    <message>
        <source>[数値1] = [数値2] * </source>
        <translation>[Number 1] = [Number 2] * </translation>
    </message>
</context>
<context>
    <name>DateTimeCalcCore</name>
    <message>
        <source>計算不可能な値です。</source>
        <translation>The value cannot be calculated.</translation>
    </message>
    <message>
        <source>c (ddd) (gge年)</source>
        <translation>c (ddd)</translation>
    </message>
    <message>
        <source>%d年%dヶ月%d日 </source>
        <translation>%dy %dmo %dd </translation>
    </message>
    <message>
        <source>日</source>
        <translation>d</translation>
    </message>
</context>
<context>
    <name>DecToHexCalc</name>
    <message>
        <source>16進数演算 </source>
        <translation>Hexadecimal </translation>
    </message>
    <message>
        <source>小数付</source>
        <translation>with fraction</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>ヘルプファイルが見つかりません。</source>
        <translation>The help file cannot be found.</translation>
    </message>
    <message>
        <source>ヘルプを表示するブラウザを起動できません。
%1</source>
        <translation>No browser could be started to show the help.
%1</translation>
    </message>
    <message>
        <source>Kobarin電卓のヘルプ</source>
        <translation>Kobarin Calculator Help</translation>
    </message>
</context>
<context>
    <name>TKobarinMainForm</name>
    <message>
        <source>レジストリの書き込みに失敗しました。</source>
        <translation>The settings could not be written.</translation>
    </message>
    <message>
        <source>税込</source>
        <translation>Tax+</translation>
    </message>
    <message>
        <source>税込2</source>
        <translation>Tax2+</translation>
    </message>
    <message>
        <source>税抜</source>
        <translation>Tax-</translation>
    </message>
    <message>
        <source>税抜2</source>
        <translation>Tax2-</translation>
    </message>
    <message>
        <source>税</source>
        <translation>Tax</translation>
    </message>
    <message>
        <source>税2</source>
        <translation>Tax2</translation>
    </message>
    <message>
        <source>粗利</source>
        <translation>MU</translation>
    </message>
</context>
<context>
    <name>TrigonometricCalc</name>
    <message>
        <source>∠A：</source>
        <translation>∠A:</translation>
    </message>
    <message>
        <source>∠B：</source>
        <translation>∠B:</translation>
    </message>
    <message>
        <source>∠C：</source>
        <translation>∠C:</translation>
    </message>
    <message>
        <source>辺a：</source>
        <translation>Side a:</translation>
    </message>
    <message>
        <source>辺b：</source>
        <translation>Side b:</translation>
    </message>
    <message>
        <source>辺c：</source>
        <translation>Side c:</translation>
    </message>
    <message>
        <source>辺a</source>
        <translation>Side a</translation>
    </message>
    <message>
        <source>辺b</source>
        <translation>Side b</translation>
    </message>
    <message>
        <source>辺c</source>
        <translation>Side c</translation>
    </message>
</context>
<context>
    <name>kobarin::RecordTableModel</name>
    <message>
        <source>被演算値</source>
        <translation>Operand</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>演算値</source>
        <translation>Operation value</translation>
    </message>
    <message>
        <source>値数</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>計算式</source>
        <translation>Expression</translation>
    </message>
</context>
<context>
    <name>kobarin::TAboutBox</name>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Kobarin電卓</source>
        <translation>Kobarin Calculator</translation>
    </message>
    <message>
        <source>Copyright (c) 2026 The Kobarin電卓 developers. MIT License.</source>
        <translation>Copyright (c) 2026 The Kobarin Calculator developers. MIT License.</translation>
    </message>
    <message>
        <source>ホームページをブラウザで開きます</source>
        <translation>Opens the home page in the browser</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>kobarin::TCalcHexForm</name>
    <message>
        <source>小数あり(&amp;D)</source>
        <translation>With &amp;Fraction</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>貼り付け(&amp;V)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>ボタンの表示(&amp;B)</source>
        <translation>Show &amp;Buttons</translation>
    </message>
    <message>
        <source>コピー時の書式(&amp;F)</source>
        <translation>Copy &amp;Format</translation>
    </message>
    <message>
        <source>Kobarin電卓</source>
        <translation>Kobarin Calculator</translation>
    </message>
</context>
<context>
    <name>kobarin::TCalcLogOptionForm</name>
    <message>
        <source>計算履歴オプション (普通電卓)</source>
        <translation>Calculation History Options (Business Calculator)</translation>
    </message>
    <message>
        <source>[=][%]で計算時のみ追加(&amp;P)</source>
        <translation>Add only calculations ended with [=] or [%] (&amp;P)</translation>
    </message>
    <message>
        <source>[=][%]計算(&amp;E)</source>
        <translation>[=][%] calculation (&amp;E)</translation>
    </message>
    <message>
        <source>被演算値(&amp;H)</source>
        <translation>Operand (&amp;H)</translation>
    </message>
    <message>
        <source>命令(&amp;C)</source>
        <translation>&amp;Command</translation>
    </message>
    <message>
        <source>演算値(&amp;E)</source>
        <translation>Operation value (&amp;E)</translation>
    </message>
    <message>
        <source>リストの表示項目</source>
        <translation>Columns shown</translation>
    </message>
    <message>
        <source>コピー時の書式設定</source>
        <translation>Copy format</translation>
    </message>
    <message>
        <source>通常(&amp;N)：</source>
        <translation>&amp;Normal:</translation>
    </message>
    <message>
        <source>関数演算(&amp;F)：</source>
        <translation>&amp;Functions:</translation>
    </message>
    <message>
        <source>サンプル：</source>
        <translation>Sample:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Kobarin電卓</source>
        <translation>Kobarin Calculator</translation>
    </message>
    <message>
        <source>設定をファイルに保存できませんでした。
%1</source>
        <translation>The settings could not be saved to the file.
%1</translation>
    </message>
    <message>
        <source>終了後も計算履歴を残す(&amp;K)</source>
        <translation>&amp;Keep the history between runs</translation>
    </message>
    <message>
        <source>計算履歴 (すべての入力方式) を終了時に保存し、次の起動時に読み込みます。</source>
        <translation>Saves the history (of every input method) when the calculator closes and reads it at the next start.</translation>
    </message>
    <message>
        <source>残す行数 (新しい順)(&amp;R)：</source>
        <translation>&amp;Rows kept (the newest):</translation>
    </message>
</context>
<context>
    <name>kobarin::TCalculationsRecordForm</name>
    <message>
        <source>合計</source>
        <translation>Sum</translation>
    </message>
    <message>
        <source>合計をコピー</source>
        <translation>Copy the sum</translation>
    </message>
    <message>
        <source>合計を入力</source>
        <translation>Enter the sum</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>平均をコピー</source>
        <translation>Copy the mean</translation>
    </message>
    <message>
        <source>平均を入力</source>
        <translation>Enter the mean</translation>
    </message>
    <message>
        <source>標準偏差</source>
        <translation>Std. deviation</translation>
    </message>
    <message>
        <source>標準偏差をコピー</source>
        <translation>Copy the standard deviation</translation>
    </message>
    <message>
        <source>標準偏差を入力</source>
        <translation>Enter the standard deviation</translation>
    </message>
    <message>
        <source>最大</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>最大をコピー</source>
        <translation>Copy the maximum</translation>
    </message>
    <message>
        <source>最大を入力</source>
        <translation>Enter the maximum</translation>
    </message>
    <message>
        <source>最小</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>最小をコピー</source>
        <translation>Copy the minimum</translation>
    </message>
    <message>
        <source>最小を入力</source>
        <translation>Enter the minimum</translation>
    </message>
    <message>
        <source>標本数</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>標本数をコピー</source>
        <translation>Copy the count</translation>
    </message>
    <message>
        <source>標本数を入力</source>
        <translation>Enter the count</translation>
    </message>
    <message>
        <source>計算履歴</source>
        <translation>Calculation History</translation>
    </message>
    <message>
        <source>統計</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>統計ボックスの表示/非表示</source>
        <translation>Show or hide the statistics box</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>選択部分をコピーし、クリップボードに送る</source>
        <translation>Copies the selection to the clipboard</translation>
    </message>
    <message>
        <source>入力</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>値数を入力</source>
        <translation>Enter the result</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>選択部分を削除する</source>
        <translation>Deletes the selection</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>計算履歴をすべて削除</source>
        <translation>Delete the whole calculation history</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>すべて選択(&amp;L)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>演算値をコピー(&amp;E)</source>
        <translation>Copy Operation &amp;Values</translation>
    </message>
    <message>
        <source>被演算値をコピー(&amp;H)</source>
        <translation>Copy O&amp;perands</translation>
    </message>
    <message>
        <source>値数をコピー(&amp;V)</source>
        <translation>Copy &amp;Results</translation>
    </message>
    <message>
        <source>値数を入力(&amp;I)</source>
        <translation>&amp;Enter the Result</translation>
    </message>
    <message>
        <source>被演算値を入力</source>
        <translation>Enter the Operand</translation>
    </message>
    <message>
        <source>演算値を入力</source>
        <translation>Enter the Operation Value</translation>
    </message>
    <message>
        <source>統計Boxの表示(&amp;S)</source>
        <translation>Show &amp;Statistics Box</translation>
    </message>
    <message>
        <source>設定(&amp;O)...</source>
        <translation>&amp;Options...</translation>
    </message>
    <message>
        <source>計算履歴のオプション</source>
        <translation>Options of the calculation history</translation>
    </message>
    <message>
        <source>入力(&amp;I)</source>
        <translation>&amp;Enter</translation>
    </message>
    <message>
        <source>計算式をコピー(&amp;E)</source>
        <translation>Copy E&amp;xpressions</translation>
    </message>
    <message>
        <source>統計ボックスの表示(&amp;S)</source>
        <translation>Show &amp;Statistics Box</translation>
    </message>
    <message>
        <source>命令</source>
        <translation>Command</translation>
    </message>
</context>
<context>
    <name>kobarin::TColorBox</name>
    <message>
        <source>カスタム...</source>
        <translation>Custom...</translation>
    </message>
    <message>
        <source>色の選択</source>
        <translation>Select Color</translation>
    </message>
    <message>
        <source>黒</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>茶</source>
        <translation>Maroon</translation>
    </message>
    <message>
        <source>緑</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>オリーブ</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>紺</source>
        <translation>Navy</translation>
    </message>
    <message>
        <source>紫</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>青緑</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>灰色</source>
        <translation>Gray</translation>
    </message>
    <message>
        <source>銀色</source>
        <translation>Silver</translation>
    </message>
    <message>
        <source>赤</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>黄緑</source>
        <translation>Lime</translation>
    </message>
    <message>
        <source>黄</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>青</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>赤紫</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>水色</source>
        <translation>Aqua</translation>
    </message>
    <message>
        <source>白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>薄緑</source>
        <translation>Money green</translation>
    </message>
    <message>
        <source>空色</source>
        <translation>Sky blue</translation>
    </message>
    <message>
        <source>クリーム</source>
        <translation>Cream</translation>
    </message>
    <message>
        <source>中間の灰色</source>
        <translation>Medium gray</translation>
    </message>
    <message>
        <source>ウインドウの背景</source>
        <translation>Window background</translation>
    </message>
    <message>
        <source>ウインドウの文字</source>
        <translation>Window text</translation>
    </message>
    <message>
        <source>ボタンの表面</source>
        <translation>Button face</translation>
    </message>
    <message>
        <source>ボタンの文字</source>
        <translation>Button text</translation>
    </message>
    <message>
        <source>ボタンの影</source>
        <translation>Button shadow</translation>
    </message>
    <message>
        <source>ボタンの光沢</source>
        <translation>Button highlight</translation>
    </message>
    <message>
        <source>選択範囲の背景</source>
        <translation>Selection background</translation>
    </message>
    <message>
        <source>選択範囲の文字</source>
        <translation>Selection text</translation>
    </message>
    <message>
        <source>無効な文字</source>
        <translation>Disabled text</translation>
    </message>
    <message>
        <source>ヒントの背景</source>
        <translation>Hint background</translation>
    </message>
    <message>
        <source>ヒントの文字</source>
        <translation>Hint text</translation>
    </message>
    <message>
        <source>メニューの背景</source>
        <translation>Menu background</translation>
    </message>
    <message>
        <source>メニューの文字</source>
        <translation>Menu text</translation>
    </message>
</context>
<context>
    <name>kobarin::TConversionForm</name>
    <message>
        <source>単位変換</source>
        <translation>Unit Conversion</translation>
    </message>
    <message>
        <source>度量衡</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>汎用</source>
        <translation>Coefficient</translation>
    </message>
    <message>
        <source>単位の種類(&amp;M):</source>
        <translation>&amp;Measure:</translation>
    </message>
    <message>
        <source>&amp;From:</source>
        <translation>&amp;From:</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>&amp;To:</translation>
    </message>
    <message>
        <source>FromとToを反転する</source>
        <translation>Swap From and To</translation>
    </message>
    <message>
        <source>変換する値(&amp;C):</source>
        <translation>Value to &amp;convert:</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>入力</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>電卓へ入力</source>
        <translation>Enter into the calculator</translation>
    </message>
    <message>
        <source>係数の設定</source>
        <translation>Coefficient</translation>
    </message>
    <message>
        <source>変換</source>
        <translation>Conversion</translation>
    </message>
    <message>
        <source>数値1:</source>
        <translation>Number 1:</translation>
    </message>
    <message>
        <source>数値2:</source>
        <translation>Number 2:</translation>
    </message>
</context>
<context>
    <name>kobarin::TCopyFormatDTForm</name>
    <message>
        <source>書式設定</source>
        <translation>Result Format</translation>
    </message>
    <message>
        <source>書式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>サンプル</source>
        <translation>Sample</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>初期値へ</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Kobarin電卓</source>
        <translation>Kobarin Calculator</translation>
    </message>
</context>
<context>
    <name>kobarin::TDateTimeCalcForm</name>
    <message>
        <source>日付・時間計算</source>
        <translation>Date and Time Calculation</translation>
    </message>
    <message>
        <source>日付+/-時間</source>
        <translation>Date +/- time</translation>
    </message>
    <message>
        <source>日付-日付</source>
        <translation>Date - date</translation>
    </message>
    <message>
        <source>時間+/-時間</source>
        <translation>Time +/- time</translation>
    </message>
    <message>
        <source>今日</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>今日の日付を入力</source>
        <translation>Enter today&apos;s date</translation>
    </message>
    <message>
        <source>現在</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>現在時刻を入力</source>
        <translation>Enter the current time</translation>
    </message>
    <message>
        <source>0:00</source>
        <translation>0:00</translation>
    </message>
    <message>
        <source>0:00:00にクリア</source>
        <translation>Clear to 0:00:00</translation>
    </message>
    <message>
        <source>年</source>
        <translation>years</translation>
    </message>
    <message>
        <source>&quot;昭和80年&quot;などと指定した場合に本来の年号と年を表示します。</source>
        <translation>Shows the actual era and year when a date such as &quot;Showa 80&quot; is entered.</translation>
    </message>
    <message>
        <source>+(&amp;Plus)</source>
        <translation>+ (&amp;Plus)</translation>
    </message>
    <message>
        <source>-(&amp;Minus)</source>
        <translation>- (&amp;Minus)</translation>
    </message>
    <message>
        <source>ヶ月</source>
        <translation>months</translation>
    </message>
    <message>
        <source>日</source>
        <translation>days</translation>
    </message>
    <message>
        <source>時間</source>
        <translation>hours</translation>
    </message>
    <message>
        <source>分</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>クリア</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>0年0ヶ月0日0時間0分0秒にクリア</source>
        <translation>Clear to 0 years 0 months 0 days 0 hours 0 minutes 0 seconds</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>計算結果をコピー</source>
        <translation>Copy the result</translation>
    </message>
    <message>
        <source>結果をコピー(&amp;C)</source>
        <translation>&amp;Copy the Result</translation>
    </message>
    <message>
        <source>計算結果の書式設定(&amp;F)...</source>
        <translation>Result &amp;Format...</translation>
    </message>
    <message>
        <source>日時分秒をコピー</source>
        <translation>Copy days, hours, minutes and seconds</translation>
    </message>
    <message>
        <source>日をコピー</source>
        <translation>Copy the days</translation>
    </message>
    <message>
        <source>時間をコピー</source>
        <translation>Copy the hours</translation>
    </message>
    <message>
        <source>分をコピー</source>
        <translation>Copy the minutes</translation>
    </message>
    <message>
        <source>秒をコピー</source>
        <translation>Copy the seconds</translation>
    </message>
    <message>
        <source>日を入力</source>
        <translation>Enter the days</translation>
    </message>
    <message>
        <source>時を入力</source>
        <translation>Enter the hours</translation>
    </message>
    <message>
        <source>分を入力</source>
        <translation>Enter the minutes</translation>
    </message>
    <message>
        <source>秒を入力</source>
        <translation>Enter the seconds</translation>
    </message>
    <message>
        <source>日時分秒をコピー(&amp;C)</source>
        <translation>&amp;Copy Days, Hours, Minutes and Seconds</translation>
    </message>
    <message>
        <source>日をコピー(&amp;D)</source>
        <translation>Copy the &amp;Days</translation>
    </message>
    <message>
        <source>時間をコピー(&amp;T)</source>
        <translation>Copy the &amp;Hours</translation>
    </message>
    <message>
        <source>分をコピー(&amp;M)</source>
        <translation>Copy the &amp;Minutes</translation>
    </message>
    <message>
        <source>秒をコピー(&amp;S)</source>
        <translation>Copy the &amp;Seconds</translation>
    </message>
    <message>
        <source>入力</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は有効な浮動小数点数ではありません。</source>
        <translation>&apos;%1&apos; is not a valid floating point number.</translation>
    </message>
    <message>
        <source>Kobarin電卓</source>
        <translation>Kobarin Calculator</translation>
    </message>
</context>
<context>
    <name>kobarin::TGlobalHotKeyEdit</name>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>kobarin::TKeyCustomForm</name>
    <message>
        <source>MR/MC</source>
        <translation>MR/MC</translation>
    </message>
    <message>
        <source>X^2</source>
        <translation>X^2</translation>
    </message>
    <message>
        <source>MU (粗利)</source>
        <translation>MU (mark-up)</translation>
    </message>
    <message>
        <source>キー カスタマイズ</source>
        <translation>Customize Keys</translation>
    </message>
    <message>
        <source>ボタン</source>
        <translation>Button</translation>
    </message>
    <message>
        <source>キー1</source>
        <translation>Key 1</translation>
    </message>
    <message>
        <source>キー2</source>
        <translation>Key 2</translation>
    </message>
    <message>
        <source>キー直接入力で設定。効かない場合は、右クリックメニュー。</source>
        <translation>Press a key to set it. If that does not work, use the right-click menu.</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>標準へ(&amp;D)</source>
        <translation>&amp;Default</translation>
    </message>
    <message>
        <source>ファイルへ保存(&amp;S)...</source>
        <translation>&amp;Save to File...</translation>
    </message>
    <message>
        <source>ファイルから読み込む(&amp;L)...</source>
        <translation>&amp;Load from File...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>[Ctrl+X], [Ctrl+C], [Ctrl+V], [Alt+F4], [NumLock]は使えません。
[ %1 ]</source>
        <translation>[Ctrl+X], [Ctrl+C], [Ctrl+V], [Alt+F4] and [NumLock] cannot be used.
[ %1 ]</translation>
    </message>
    <message>
        <source>キーが重複しています
[ %1 ], [ %2 ]</source>
        <translation>The key is assigned twice
[ %1 ], [ %2 ]</translation>
    </message>
    <message>
        <source>キーを割り当てられるのは %1 個までです（いま %2 個）。
いくつかの欄を「なし」にしてください。</source>
        <translation>At most %1 keys can be assigned (now %2).
Set some of the fields to &quot;None&quot;.</translation>
    </message>
    <message>
        <source>キー設定を保存できませんでした。
%1</source>
        <translation>The key settings could not be saved.
%1</translation>
    </message>
    <message>
        <source>キー設定を初期値に戻しますか?</source>
        <translation>Reset the key settings to the defaults?</translation>
    </message>
    <message>
        <source>キー設定ファイルを保存できませんでした。
%1</source>
        <translation>The key file could not be saved.
%1</translation>
    </message>
    <message>
        <source>キー設定ファイルを読み込めませんでした。
%1</source>
        <translation>The key file could not be read.
%1</translation>
    </message>
    <message>
        <source>キー設定ファイルが短すぎます（%1 バイトに足りません）。
%2</source>
        <translation>The key file is too short (less than %1 bytes).
%2</translation>
    </message>
    <message>
        <source>Kobarin電卓</source>
        <translation>Kobarin Calculator</translation>
    </message>
    <message>
        <source>キー設定ファイル(*.kbk);;すべてのファイル(*)</source>
        <translation>Key files (*.kbk);;All files (*)</translation>
    </message>
    <message>
        <source>Kobarin電卓キー設定ファイル(*.kbk);;すべてのファイル(*)</source>
        <translation>Kobarin Calculator key files (*.kbk);;All files (*)</translation>
    </message>
</context>
<context>
    <name>kobarin::TKeyListForm</name>
    <message>
        <source>電卓操作</source>
        <translation>Calculator</translation>
    </message>
    <message>
        <source>演算命令</source>
        <translation>Operators</translation>
    </message>
    <message>
        <source>値数</source>
        <translation>Digits</translation>
    </message>
    <message>
        <source>メモリ</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>消費税</source>
        <translation>Tax</translation>
    </message>
    <message>
        <source>三角関数</source>
        <translation>Trigonometric functions</translation>
    </message>
    <message>
        <source>その他の関数</source>
        <translation>Other functions</translation>
    </message>
    <message>
        <source>キー一覧</source>
        <translation>Key List</translation>
    </message>
</context>
<context>
    <name>kobarin::TKobarinMainForm</name>
    <message>
        <source>切り取り(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>貼り付け(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>すべて選択(&amp;L)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>日付・時間計算(&amp;D)...</source>
        <translation>&amp;Date and Time Calculation...</translation>
    </message>
    <message>
        <source>計算履歴(&amp;R)...</source>
        <translation>Calculation &amp;History...</translation>
    </message>
    <message>
        <source>ローン返済額計算(&amp;L)...</source>
        <translation>Loan &amp;Repayment...</translation>
    </message>
    <message>
        <source>16進数演算(&amp;H)...</source>
        <translation>Hexadeci&amp;mal...</translation>
    </message>
    <message>
        <source>単位変換(&amp;U)...</source>
        <translation>&amp;Unit Conversion...</translation>
    </message>
    <message>
        <source>三角計算(&amp;T)...</source>
        <translation>Tria&amp;ngle Calculation...</translation>
    </message>
    <message>
        <source>板取計算フリー版(&amp;I)...</source>
        <translation>&amp;Sheet Cutting Calculator (Free Edition)...</translation>
    </message>
    <message>
        <source>オプション(&amp;O)...</source>
        <translation>&amp;Options...</translation>
    </message>
    <message>
        <source>キー一覧(&amp;K)...</source>
        <translation>&amp;Key List...</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>H&amp;elp</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)...</source>
        <translation>A&amp;bout...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Kobarin電卓</source>
        <translation>Kobarin Calculator</translation>
    </message>
    <message>
        <source>保存されていた計算履歴を読み込めませんでした (%1)。
%2
空の履歴で始めます。</source>
        <translation>The kept history could not be read (%1).
%2
The calculator starts with an empty history.</translation>
    </message>
    <message>
        <source>読み込めなかったファイルは %1 として残しました。</source>
        <translation>The file that could not be read was kept as %1.</translation>
    </message>
    <message>
        <source>ファイルを移動できなかったため、この実行中の履歴は保存しません。</source>
        <translation>As the file could not be moved aside, the history of this run will not be saved.</translation>
    </message>
    <message>
        <source>計算履歴を保存できませんでした。
%1
%2</source>
        <translation>The history could not be saved.
%1
%2</translation>
    </message>
    <message>
        <source>この画面ではほかのプログラムに入力できないため、値をクリップボードにコピーしました。貼り付けてお使いください。</source>
        <translation>On this desktop the calculator cannot type into other programs: the value was copied to the clipboard. Paste it where you need it.</translation>
    </message>
    <message>
        <source>電卓を呼び出す・最小化する</source>
        <translation>Bring up or minimize the calculator</translation>
    </message>
    <message>
        <source>電卓の値をほかのプログラムに入力する</source>
        <translation>Type the calculator's value into another program</translation>
    </message>
    <message>
        <source>計算テープ(&amp;E)...</source>
        <translation>Calculat&amp;ion Tape...</translation>
    </message>
</context>
<context>
    <name>kobarin::TLoanForm</name>
    <message>
        <source>毎月返済額：</source>
        <translation>Monthly payment:</translation>
    </message>
    <message>
        <source>利息合計：</source>
        <translation>Total interest:</translation>
    </message>
    <message>
        <source>初回返済額：</source>
        <translation>First payment:</translation>
    </message>
    <message>
        <source>最終回返済額：</source>
        <translation>Last payment:</translation>
    </message>
    <message>
        <source>ローン返済額計算</source>
        <translation>Loan Repayment</translation>
    </message>
    <message>
        <source>借入金額：</source>
        <translation>Loan amount:</translation>
    </message>
    <message>
        <source>円</source>
        <translation>yen</translation>
    </message>
    <message>
        <source>年利：</source>
        <translation>Annual rate:</translation>
    </message>
    <message>
        <source>借入期間：</source>
        <translation>Loan period:</translation>
    </message>
    <message>
        <source>年</source>
        <translation>years</translation>
    </message>
    <message>
        <source>ヶ月</source>
        <translation>months</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>元利均等返済</source>
        <translation>Equal total payments</translation>
    </message>
    <message>
        <source>元金均等返済</source>
        <translation>Equal principal payments</translation>
    </message>
    <message>
        <source>※結果は概算です。</source>
        <translation>* The results are estimates.</translation>
    </message>
</context>
<context>
    <name>kobarin::TOptionForm</name>
    <message>
        <source>オプション</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>表示</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>フォントとVCLStyle</source>
        <translation>Fonts and VCLStyle</translation>
    </message>
    <message>
        <source>スキン</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>計算方法</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>[PR]</source>
        <translation>[PR]</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>タイトルバーの非表示(&amp;T)</source>
        <translation>Hide the &amp;title bar</translation>
    </message>
    <message>
        <source>数値部分のダブルクリックでも切り替えられます。</source>
        <translation>A double click on the number also switches it.</translation>
    </message>
    <message>
        <source>常駐する[再起動後に有効](&amp;I)</source>
        <translation>Stay &amp;in the tray [after restart]</translation>
    </message>
    <message>
        <source>タスクトレイにアイコンが入ります。(要再起動)</source>
        <translation>Puts an icon into the notification area. (Takes effect after a restart)</translation>
    </message>
    <message>
        <source>常に手前に表示(&amp;A)</source>
        <translation>&amp;Always on top</translation>
    </message>
    <message>
        <source>税ボタン等の表示(&amp;B)</source>
        <translation>Show the tax &amp;buttons</translation>
    </message>
    <message>
        <source>キー入力でマウス非表示(&amp;M)</source>
        <translation>Hide the &amp;mouse while typing</translation>
    </message>
    <message>
        <source>キー入力したとき一時的にマウスカーソルを消します。</source>
        <translation>Hides the mouse pointer for a moment when a key is typed.</translation>
    </message>
    <message>
        <source>非アクティブ時に透過(&amp;A)</source>
        <translation>Tr&amp;ansparent when inactive</translation>
    </message>
    <message>
        <source>使用しないとき半透明になります。</source>
        <translation>The window turns translucent while it is not in use.</translation>
    </message>
    <message>
        <source>半透明の割合を指定します。</source>
        <translation>Sets how translucent the window turns.</translation>
    </message>
    <message>
        <source>可視率(&amp;T)：</source>
        <translation>Opaci&amp;ty:</translation>
    </message>
    <message>
        <source>メイン以外のウインドウのサイズ(%):</source>
        <translation>Size of the other windows (%):</translation>
    </message>
    <message>
        <source>電卓スタイル</source>
        <translation>Calculator style</translation>
    </message>
    <message>
        <source>ボタンなし 9桁(&amp;9)</source>
        <translation>No buttons, 9 digits (&amp;9)</translation>
    </message>
    <message>
        <source>ボタンなし 15桁(&amp;5)</source>
        <translation>No buttons, 15 digits (&amp;5)</translation>
    </message>
    <message>
        <source>普通ボタン付(&amp;U)</source>
        <translation>Normal b&amp;uttons</translation>
    </message>
    <message>
        <source>関数ボタン付(&amp;F)</source>
        <translation>&amp;Function buttons</translation>
    </message>
    <message>
        <source>スキンを使用(&amp;S)</source>
        <translation>Use a &amp;skin</translation>
    </message>
    <message>
        <source>桁区切り</source>
        <translation>Digit grouping</translation>
    </message>
    <message>
        <source>区切りなし(&amp;N)</source>
        <translation>&amp;None</translation>
    </message>
    <message>
        <source>3桁区切り(&amp;3)</source>
        <translation>Groups of &amp;3</translation>
    </message>
    <message>
        <source>万億兆で4桁区切り(&amp;4)</source>
        <translation>Groups of &amp;4 (万, 億, 兆)</translation>
    </message>
    <message>
        <source>太字</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>傾体</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>名前：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>サイズ：</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>(ウインドウ全体の大きさが変わります)</source>
        <translation>(changes the size of the whole window)</translation>
    </message>
    <message>
        <source>文字色：</source>
        <translation>Text color:</translation>
    </message>
    <message>
        <source>背景色：</source>
        <translation>Background:</translation>
    </message>
    <message>
        <source>数値：</source>
        <translation>Numbers:</translation>
    </message>
    <message>
        <source>関数・括弧：</source>
        <translation>Functions, parentheses:</translation>
    </message>
    <message>
        <source>演算子：</source>
        <translation>Operators:</translation>
    </message>
    <message>
        <source>背景色など色設定はVCLStyleが優先します。</source>
        <translation>The VCLStyle takes precedence over colors such as the background.</translation>
    </message>
    <message>
        <source>適用は再起動後です。</source>
        <translation>Takes effect after a restart.</translation>
    </message>
    <message>
        <source>数値(&amp;V)</source>
        <translation>&amp;Value</translation>
    </message>
    <message>
        <source>ボタン(&amp;B)</source>
        <translation>&amp;Buttons</translation>
    </message>
    <message>
        <source>数式(&amp;F)</source>
        <translation>&amp;Formula</translation>
    </message>
    <message>
        <source>V&amp;CLStyle</source>
        <translation>V&amp;CLStyle</translation>
    </message>
    <message>
        <source>スキンの選択(&amp;S)...</source>
        <translation>&amp;Select a Skin...</translation>
    </message>
    <message>
        <source>端数処理</source>
        <translation>Rounding</translation>
    </message>
    <message>
        <source>ラウンドセレクタ・小数点セレクタに相当します。</source>
        <translation>Corresponds to the rounding and decimal place selectors.</translation>
    </message>
    <message>
        <source>&amp;F (表示できる桁いっぱい)</source>
        <translation>&amp;F (as many digits as fit)</translation>
    </message>
    <message>
        <source>小数第</source>
        <translation>Round to</translation>
    </message>
    <message>
        <source>位に丸める</source>
        <translation>decimal places</translation>
    </message>
    <message>
        <source>丸め方法：</source>
        <translation>Rounding:</translation>
    </message>
    <message>
        <source>切り捨て(Cut)</source>
        <translation>Round down (Cut)</translation>
    </message>
    <message>
        <source>切り上げ(Up)</source>
        <translation>Round up (Up)</translation>
    </message>
    <message>
        <source>四捨五入(5/4)</source>
        <translation>Round half up (5/4)</translation>
    </message>
    <message>
        <source>偶数丸め(JIS Z8401-1999)</source>
        <translation>Round half to even (JIS Z8401-1999)</translation>
    </message>
    <message>
        <source>小さな値を扱う(&amp;S)</source>
        <translation>Handle &amp;small values</translation>
    </message>
    <message>
        <source>表示桁より小さな値を指数形式で扱えるようになります。</source>
        <translation>Values smaller than the display shows are handled in exponent form.</translation>
    </message>
    <message>
        <source>消費税率(&amp;T)：</source>
        <translation>&amp;Tax rate:</translation>
    </message>
    <message>
        <source>消費税率2(&amp;U)：</source>
        <translation>Tax rate 2 (&amp;U):</translation>
    </message>
    <message>
        <source>三角関数の角度単位</source>
        <translation>Angle unit of the trigonometric functions</translation>
    </message>
    <message>
        <source>C&amp;ycle(サイクル)</source>
        <translation>C&amp;ycle</translation>
    </message>
    <message>
        <source>&amp;Deg(度)</source>
        <translation>&amp;Deg (degrees)</translation>
    </message>
    <message>
        <source>&amp;Grad（グラード)</source>
        <translation>&amp;Grad (gradians)</translation>
    </message>
    <message>
        <source>&amp;Rad(ラジアン)</source>
        <translation>&amp;Rad (radians)</translation>
    </message>
    <message>
        <source>入力方式</source>
        <translation>Input method</translation>
    </message>
    <message>
        <source>普通電卓(&amp;C)</source>
        <translation>&amp;Business calculator</translation>
    </message>
    <message>
        <source>標準関数電卓(&amp;I)</source>
        <translation>Scientific calculator (&amp;infix)</translation>
    </message>
    <message>
        <source>数式表示(&amp;F)</source>
        <translation>&amp;Formula display</translation>
    </message>
    <message>
        <source>スキン使用時、[数式表示]は無効です。</source>
        <translation>[Formula display] is not available with a skin.</translation>
    </message>
    <message>
        <source>NumLockをOnにする(&amp;N)</source>
        <translation>Turn &amp;NumLock on</translation>
    </message>
    <message>
        <source>アクティブ時にNumLockをOnにします</source>
        <translation>Turns NumLock on while the calculator is active</translation>
    </message>
    <message>
        <source>二重起動を禁止する(&amp;D)</source>
        <translation>Allow only one instance (&amp;D)</translation>
    </message>
    <message>
        <source>Kobarin電卓を複数起動させません</source>
        <translation>Kobarin Calculator does not start a second time</translation>
    </message>
    <message>
        <source>終了時のメモリを保存(&amp;M)</source>
        <translation>Keep the &amp;memory at exit</translation>
    </message>
    <message>
        <source>画面端にくっつく(&amp;S)</source>
        <translation>&amp;Snap to screen edges</translation>
    </message>
    <message>
        <source>メインと計算履歴ウインドウ同士もくっつきやすくなります</source>
        <translation>The main and calculation history windows also snap to each other</translation>
    </message>
    <message>
        <source>スタートアップに登録(&amp;U)</source>
        <translation>Start at log-in (&amp;U)</translation>
    </message>
    <message>
        <source>他のソフトを使用中にもこのショートカットで呼び出すことができます。すでにアクティブなときは最小化します。</source>
        <translation>This shortcut brings up the calculator while you work in other programs. When it is already active, it is minimized.</translation>
    </message>
    <message>
        <source>アクティブ化 ホットキー(&amp;H)</source>
        <translation>Activation &amp;hot key</translation>
    </message>
    <message>
        <source>他アプリへ直接入力</source>
        <translation>Type into other programs</translation>
    </message>
    <message>
        <source>このショートカット一発でコピペします</source>
        <translation>This shortcut copies and pastes in one go</translation>
    </message>
    <message>
        <source>クリップボード経由(&amp;B)</source>
        <translation>Through the clip&amp;board</translation>
    </message>
    <message>
        <source>コピー時の書式</source>
        <translation>Copy format</translation>
    </message>
    <message>
        <source>クリップボードへコピーする際の書式を設定します</source>
        <translation>Sets the format of values copied to the clipboard</translation>
    </message>
    <message>
        <source>表示の通り(&amp;V)</source>
        <translation>As displayed (&amp;V)</translation>
    </message>
    <message>
        <source>指定の書式(&amp;A)</source>
        <translation>Custom form&amp;at</translation>
    </message>
    <message>
        <source>サンプル:</source>
        <translation>Sample:</translation>
    </message>
    <message>
        <source>キー カスタマイズ(&amp;C)...</source>
        <translation>&amp;Customize Keys...</translation>
    </message>
    <message>
        <source>Kobarin電卓</source>
        <translation>Kobarin Calculator</translation>
    </message>
    <message>
        <source>バージョン %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Kobarin電卓は、事務用電卓と同じ手順で使えるデスクトップ電卓です。関数電卓と数式入力も備えています。</source>
        <translation>Kobarin Calculator is a desktop calculator that works like a business calculator. It also offers scientific functions and formula entry.</translation>
    </message>
    <message>
        <source>MIT ライセンスのもとで公開されているフリーソフトウェアです。</source>
        <translation>It is free software released under the MIT License.</translation>
    </message>
    <message>
        <source>ホームページ: %1</source>
        <translation>Home page: %1</translation>
    </message>
    <message>
        <source>不具合の報告・ご要望: %1</source>
        <translation>Bug reports and requests: %1</translation>
    </message>
    <message>
        <source>ホームページを開く(&amp;W)</source>
        <translation>Open the &amp;Web Page</translation>
    </message>
    <message>
        <source>スキンを使うときは[計算方式]の[数式表示]を使用できません。
[普通電卓]に変更してよろしいですか？</source>
        <translation>[Formula display] of the input method cannot be used with a skin.
Change to [Business calculator]?</translation>
    </message>
    <message>
        <source>スキンのあるフォルダを選択します</source>
        <translation>Select the folder of the skin</translation>
    </message>
    <message>
        <source>有効なスキンフォルダではありません</source>
        <translation>This is not a valid skin folder</translation>
    </message>
    <message>
        <source>&quot;%1&quot;が数値に変換できません。</source>
        <translation>&quot;%1&quot; cannot be converted to a number.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;と&quot;%2&quot;が重複しています。</source>
        <translation>&quot;%1&quot; and &quot;%2&quot; are the same.</translation>
    </message>
    <message>
        <source>不明なエラー</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>設定の適用中にエラーが発生しました。
%1</source>
        <translation>An error occurred while applying the settings.
%1</translation>
    </message>
    <message>
        <source>VCLStyleと常駐の変更は再起動が必要です。
再起動しますか？</source>
        <translation>Changes of the VCLStyle and of staying in the tray need a restart.
Restart now?</translation>
    </message>
    <message>
        <source>設定をファイルに保存できませんでした。
%1
変更した設定はこのまま使えますが、次回の起動には引き継がれないことがあります。</source>
        <translation>The settings could not be saved to the file.
%1
The changed settings stay in effect now but may be lost at the next start.</translation>
    </message>
    <message>
        <source>加算モード(&amp;A)</source>
        <translation>&amp;Add mode</translation>
    </message>
    <message>
        <source>普通電卓で、小数点なしで入力して加算・減算する数値を 1/100 として扱います（12345 は 123.45）。結果は小数2桁に丸めて表示します。</source>
        <translation>In the business calculator, amounts keyed without a decimal point and added or subtracted are taken as hundredths (12345 is 123.45). Results are rounded to and shown with two decimals.</translation>
    </message>
    <message>
        <source>Wayland のデスクトップでは、ほかのプログラムの使用中にこのホットキーは働きません。デスクトップのキーボード設定で、次のコマンドをキーに割り当ててください:
kobarin --toggle (呼び出し・最小化)
kobarin --type-value (値の入力。入力できないときはクリップボードへコピー)
kobarin --show=history|loan|datetime|hex|conversion|triangle</source>
        <translation>On a Wayland desktop these hot keys do not work while another program is in use. Bind these commands to keys in the desktop's keyboard settings instead:
kobarin --toggle (bring up or minimize)
kobarin --type-value (type the value; copied to the clipboard where typing is impossible)
kobarin --show=history|loan|datetime|hex|conversion|triangle</translation>
    </message>
    <message>
        <source>計算テープ</source>
        <translation>Calculation Tape</translation>
    </message>
    <message>
        <source>オールクリアからの計算の手順を記録し、見直し・訂正・検算に使います。</source>
        <translation>Records every step of the calculation since the last all-clear, to review, correct and re-check it.</translation>
    </message>
    <message>
        <source>記録する手順数(&amp;K)：</source>
        <translation>Steps &amp;kept:</translation>
    </message>
    <message>
        <source>新しい計算でテープを消去(&amp;N)</source>
        <translation>&amp;New calculation clears the tape</translation>
    </message>
    <message>
        <source>[=]の後に数値を入力すると、テープを新しく始めます。</source>
        <translation>A number keyed after [=] starts a new tape.</translation>
    </message>
    <message>
        <source>印刷のフォント(&amp;P)：</source>
        <translation>&amp;Print font:</translation>
    </message>
</context>
<context>
    <name>kobarin::TTapeForm</name>
    <message>
        <source>ダブルクリックか Enter で訂正</source>
        <translation>Double-click or Enter to correct</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>数値</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>キー</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>検算</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>計算テープ</source>
        <translation>Calculation Tape</translation>
    </message>
    <message>
        <source>訂正(&amp;E)...</source>
        <translation>Corr&amp;ect...</translation>
    </message>
    <message>
        <source>コピー(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>印刷(&amp;P)...</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>計算テープの印刷</source>
        <translation>Print the Calculation Tape</translation>
    </message>
    <message>
        <source>計算テープを印刷できませんでした。</source>
        <translation>The calculation tape could not be printed.</translation>
    </message>
    <message>
        <source>手順 %1 は入力した数値ではないので、訂正できません。</source>
        <translation>Step %1 is not a number that was entered, so it cannot be corrected.</translation>
    </message>
    <message>
        <source>「%1」は数値ではありません。数値を入力してください。</source>
        <translation>&quot;%1&quot; is not a number. Please enter a number.</translation>
    </message>
    <message>
        <source>訂正</source>
        <translation>Correct</translation>
    </message>
    <message>
        <source>手順 %1 の新しい数値:</source>
        <translation>New number for step %1:</translation>
    </message>
</context>
<context>
    <name>kobarin::TTrianglePaintBox</name>
    <message>
        <source>クリックで回転</source>
        <translation>Click to rotate</translation>
    </message>
</context>
<context>
    <name>kobarin::TTrigonometricForm</name>
    <message>
        <source>三角計算</source>
        <translation>Triangle Calculation</translation>
    </message>
    <message>
        <source>直角三角形</source>
        <translation>Right triangle</translation>
    </message>
    <message>
        <source>普通の三角形</source>
        <translation>Any triangle</translation>
    </message>
    <message>
        <source>取込</source>
        <translation>Fetch</translation>
    </message>
    <message>
        <source>電卓の値を取り込む</source>
        <translation>Fetch the calculator&apos;s value</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>入力</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>電卓へ入力</source>
        <translation>Enter into the calculator</translation>
    </message>
    <message>
        <source>角度の単位：</source>
        <translation>Angle unit:</translation>
    </message>
    <message>
        <source>面積：</source>
        <translation>Area:</translation>
    </message>
</context>
</TS>
