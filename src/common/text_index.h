#pragma once

// The name of every entry of the text table (texts_en.txt) that the program fetches by itself.
// One name per entry, grouped by the window or job that shows it; the build checks that every
// index exists in texts_en.txt and that no two names share one (cmake/CheckTextIndex.cmake).

// Shared by windows and commands of different subjects.
constexpr int TextAutoBaudrate = 483;
// The question at OK when new byte counts make the rules of step 3 fail.
constexpr int TextTopicsNoLongerFit = 550; // "The new byte counts no longer fit the MQTT topics..."
constexpr int TextTopicEditorOK = 702;     // "OK"
constexpr int TextDeleteRow = 704;         // "Delete Row"
constexpr int TextInsertRow = 705;         // "Insert Row"
constexpr int TextPublishTable = 733;      // "MQTT Publish"
constexpr int TextSubscribeTable = 734;    // "MQTT Subscribe"
constexpr int TextAllowCrLf = 799;         // "Allow CR and LF in Template"
constexpr int TextReadBack = 1018;         // "Read Back"
constexpr int TextUpdateCancel = 1019;     // "Cancel"
constexpr int TextHandOverReport = 1072;   // "Hand-over report"
constexpr int TextPdfFilter = 1094;        // "PDF document (*.pdf)|*.pdf"
constexpr int TextFileExists = 1103; // "File already exists! Do you want to overwrite the file?"
constexpr int TextNoParameters = 1104;
constexpr int TextDataFolderNotWritable = 1450;
constexpr int TextByteMapTab = 5044;
constexpr int TextPublishRule = 5049;
constexpr int TextSubscribeRule = 5050;
constexpr int TextNoRule = 5051;
constexpr int TextFirmwareMissing = 6015; // the firmware file is missing
constexpr int TextUpdaterMissing = 6016;  // the updater is missing
constexpr int TextKeyboard = 6236;        // "Keyboard"

// The main window, its steps and the about box.
constexpr int TextBegin = 0; // "Begin"
// "Step 1"; the labels of the steps follow in order.
constexpr int TextFirstStepLabel = 1;
constexpr int TextCommunicationStepLabel = 2;  // "Step 2"
constexpr int TextTopicsStepLabel = 3;         // "Step 3"
constexpr int TextNoneConfigurationOpened = 9; // "None Configuration Opened "
constexpr int TextUseStep1OpenCreate = 10;     // "Use Step1 to open or create new configuration"
constexpr int TextOpenedConfigurationConverter = 11; // "Opened Configuration of the Converter : "
constexpr int TextAboutButtonHint = 12;              // "Information"
constexpr int TextOptions = 13;                      // "Options"
constexpr int TextCloseConfigurator = 14;            // "Close Configurator"
constexpr int TextErrorConfigurationNotValid = 18;   // "Error! Project not Valid"
constexpr int TextNewVersionAvailable = 19; // "New Version Available. Click Here for more Details"
constexpr int TextNewConfigurationButton = 15;  // "New Configuration"
constexpr int TextOpenConfigurationButton = 16; // "Open Configuration"
constexpr int TextUpdateDeviceButton = 17;      // "Update Device UDP"
constexpr int TextCommunicationButton = 20;     // "Set Communication"
constexpr int TextTopicsButton = 21;            // "MQTT Set Topic"
constexpr int TextNewConfigurationHint = 22;
constexpr int TextOpenConfigurationHint = 23;
constexpr int TextCommunicationHint = 24;
constexpr int TextTopicsHint = 25;
constexpr int TextUpdateDeviceHint = 26;
constexpr int TextGsdButton = 52; // "PROFIBUS GSD"
constexpr int TextGsdHint = 53;
constexpr int TextAbout = 30;        // "About"
constexpr int TextSoftwareCode = 31; // "Software Code : "
constexpr int TextVersion = 32;      // "Version :"
constexpr int TextDocumentCode = 33; // "Document Code :"
constexpr int TextAboutOK = 34;      // "OK"
// The start of the message of a configuration that fails a check at step 5.
constexpr int TextNotCompiled = 54;
constexpr int TextGsdFilter = 1117; // "Generic Station Description (*.gsd)"
constexpr int TextGsdWritten = 1131;

// The options.
constexpr int TextSoftwareOptions = 300;          // "Software Options"
constexpr int TextSoftwareOptions2 = 301;         // "Software Options"
constexpr int TextLanguage = 302;                 // "Language"
constexpr int TextConnectionOptions = 303;        // "Connection Options"
constexpr int TextSelectedLanguage = 304;         // "Selected Language : "
constexpr int TextPage = 305;                     // "Page "
constexpr int TextPageSeparator = 306;            // " / "
constexpr int TextPrevious = 307;                 // "Previous"
constexpr int TextNext = 308;                     // "Next"
constexpr int TextEnableInternetConnection = 309; // "Enable Internet Connection"
constexpr int TextCheckSoftwareUpdateAt = 310;    // "Check Software Update at Start of Program"
constexpr int TextCheckAvailableUpdate = 311;     // "Check Available Update"
constexpr int TextOptionsOK = 312;                // "OK"
constexpr int TextOptionsCancel = 313;            // "Cancel"
constexpr int TextOptionsNewVersionAvailable =
    314;                                   // "New Version Available. Click Here for more Details"
constexpr int TextNoUpdateAvailable = 315; // "No Update Available"
constexpr int TextDoYouWantChange = 316;   // "Do you want to change the Language from "
constexpr int TextChangeLanguageTo = 317;  // " to "
constexpr int TextChangeLanguageEnd = 318; // "?"
constexpr int TextSoftwareSettings = 319;  // "Software Settings"
constexpr int TextJumpIntoNextField =
    320; // "Jump into next field in the tables by pressing the Enter Key"
constexpr int TextEnableAutoSizeTable = 321; // "Enable Auto Size of Table Columns by Double Click"
constexpr int TextCheckingForUpdate = 6600;  // "Checking for a newer version…"
constexpr int TextServerNotReached = 6601;   // "The update server could not be reached: %1"

// New Configuration and the names of configurations.
constexpr int TextCreateNewConfiguration = 100;      // "Create New Configuration"
constexpr int TextCreateNewConfiguration2 = 101;     // "Create New Configuration"
constexpr int TextNameNewConfiguration = 102;        // "Name of the new Configuration"
constexpr int TextNewConfigurationOK = 103;          // "OK"
constexpr int TextNewConfigurationCancel = 104;      // "Cancel"
constexpr int TextInsertHereNameNew = 108;           // "Insert here the name of new configuration"
constexpr int TextConfirmNameNewConfiguration = 109; // "Confirm the Name of new Configuration"
constexpr int TextCancelNewConfiguration = 110;      // "Cancel the New Configuration"
constexpr int TextNameRule = 130;
constexpr int TextCannotCreate = 1451;

// Open Configuration.
constexpr int TextOpenConfiguration = 200;           // "Open Configuration"
constexpr int TextOpenExistingConfiguration = 201;   // "Open an Existing Configuration"
constexpr int TextListAvaliableConfigurations = 202; // "List of Avaliable Configurations"
constexpr int TextOpenConfigurationOK = 203;         // "OK"
constexpr int TextOpenConfigurationCancel = 204;     // "Cancel"
constexpr int TextSelectFromThisList = 205; // "Select from this list the configuration to open"
constexpr int TextOpenSelectedConfiguration = 206; // "Open the Selected Configuration"
constexpr int TextCancelOpenConfiguration = 207;   // "Cancel open of Configuration"
constexpr int TextDuplicate = 240;                 // "Duplicate"
constexpr int TextRename = 241;                    // "Rename"
constexpr int TextDelete = 242;                    // "Delete"
constexpr int TextCopySelectedConfigurationUnder =
    243; // "Copy the selected configuration under a new name (without th"
constexpr int TextGiveSelectedConfigurationNew =
    244; // "Give the selected configuration a new name"
constexpr int TextMoveSelectedConfigurationTrash =
    245;                           // "Move the selected configuration to the trash"
constexpr int TextNameCopy1 = 246; // "Name of the copy of "%1""
constexpr int TextNewName1 = 247;  // "New name of "%1""
constexpr int TextDeleteConfiguration1Moved =
    248;                               // "Delete the configuration "%1"? It is moved to the trash."
constexpr int TextArchiveExport = 249; // "Export"
constexpr int TextArchiveImport = 250; // "Import"
constexpr int TextSaveSelectedConfigurationOne =
    251; // "Save the selected configuration in one archive file (.zip)"
constexpr int TextMakeNewConfigurationFrom =
    252; // "Make a new configuration from an archive file (.zip)"
constexpr int TextExportConfiguration = 253;        // "Export Configuration"
constexpr int TextImportConfiguration = 254;        // "Import Configuration"
constexpr int TextConfigurationArchiveZipZip = 255; // "Configuration archive (*.zip)|*.zip"
constexpr int TextNameImportedConfiguration = 256;  // "Name of the imported configuration"
constexpr int TextArchiveSaved = 257;               // "The configuration "%1" was saved in "%2""
constexpr int TextCompare = 258;                    // "Compare"
constexpr int TextCompareSelectedConfigurationWith =
    259; // "Compare the selected configuration with the open one"
constexpr int TextConfigurations12Are = 263; // "The configurations "%1" and "%2" are equal"
constexpr int TextOpenConfigurationFirstCompare =
    264; // "Open a configuration first to compare with it"
constexpr int TextShouldArchive1Hold =
    1400; // "Should the archive of "%1" hold its passwords and private ke"
constexpr int TextYesArchiveHoldsMQTT =
    1401; // "Yes: the archive holds the MQTT, Wi-Fi and SIM passwords, th"
constexpr int TextNoPasswordsAreWritten =
    1402; // "No: the passwords are written empty and the private keys are"
constexpr int TextArchiveSavedWithoutSecrets = 1403;
// How that note names each secret left out: "the MQTT password", ...
constexpr int TextSecretMqttPassword = 1405;
constexpr int TextSecretWiFiPassword = 1406;
constexpr int TextSecretClientKeyPassword = 1407;
constexpr int TextSecretSimPin = 1408;
constexpr int TextSecretSimPassword = 1409;
constexpr int TextSecretSecondSimPin = 1410;
constexpr int TextSecretSecondSimPassword = 1411;
constexpr int TextImported = 2033;
constexpr int TextSeries = 6430;                  // "Series..."
constexpr int TextSeriesHint = 6431;              // "Make or update one configuration per row..."
constexpr int TextConfigurationFilterHint = 6445; // "Filter the names"
constexpr int TextSelectOneOrTwoToCompare =
    6602; // "Select one configuration to compare with the open one, or two to compare ..."
constexpr int TextCompareTwoSelected = 6603; // "Compare the two selected configurations"

// Duplicate, rename and delete; configuration archives.
constexpr int TextNoSuchConfiguration =
    1150; // "%1": the configuration's folder "Error! The configuration "%1" does not exist"
constexpr int TextOpenCannotBeDeleted = 1151;
constexpr int TextNotCopied = 1152; // "%1" the configuration, "%2" the reason
constexpr int TextNotTrashed = 1153;
constexpr int TextHoldsLink = 1155;     // "%1" the configuration, "%2" the entry
constexpr int TextNotAnArchive = 1156;  // "%1" the reason
constexpr int TextLeavesFolder = 1157;  // "%1" the entry
constexpr int TextLinkOrSpecial = 1158; // "%1" the entry
constexpr int TextTwice = 1159;         // "%1" the entry
constexpr int TextTooLarge = 1160;      // "%1" the entry
constexpr int TextTooCompressed = 1161; // "%1" the entry
constexpr int TextWrongChecksum = 1162; // "%1" the entry
constexpr int TextForeignEntry = 1163;  // "%1" the entry
constexpr int TextNoManifest = 1164;
constexpr int TextUnreadableEntry = 1165; // "%1" the entry
constexpr int TextTooManyEntries = 1166;
constexpr int TextMissingEntry = 1167;      // "%1" the entry
constexpr int TextNotImported = 1168;       // "%1" the folder, "%2" the reason
constexpr int TextNotRenamedBecause = 1300; // "%1" the configuration, "%2" the reason
constexpr int TextNoParGen = 1301;
constexpr int TextCertificateName = 1302; // "%1" the entry
constexpr int TextEnterSecrets = 1404;    // "%1" the configuration
constexpr int TextPrivateKeyFile = 1412;  // "%1" the file's name
constexpr int TextNoZip = 2031;
constexpr int TextNoEntries = 2032;
constexpr int TextCopyInsideItself = 7000;
constexpr int TextFolderForFile = 7001; // "%1" the configuration, "%2" the entry
constexpr int TextLeftOutOfArchive = 7002;

// The comparison of two configurations.
constexpr int TextCompareTitle = 260;
constexpr int TextDifference = 261;
constexpr int TextDiffers = 262;
constexpr int TextAdded = 265;
constexpr int TextRemoved = 266;
constexpr int TextCompareClose = 267;
constexpr int TextByteOf = 2020;
constexpr int TextOn = 2021;
constexpr int TextOff = 2022;
constexpr int TextRuleOf = 2023;

// A series of configurations: the window.
constexpr int TextTitle = 6432;       // "A Series of Converters"
constexpr int TextTemplate = 6433;    // "Template: %1"
constexpr int TextSpreadsheet = 6434; // "Spreadsheet..."
constexpr int TextSpreadsheetHint = 6435;
constexpr int TextSpreadsheetFilter = 6436;
constexpr int TextRun = 6437;
constexpr int TextSaveResults = 6438;
constexpr int TextClose = 6439;
constexpr int TextLineColumn = 6440;
constexpr int TextNameColumn = 6441;
constexpr int TextResultColumn = 6442;
constexpr int TextDetailsColumn = 6443;
constexpr int TextResultsFilter = 6444;
constexpr int TextSummary = 6446;     // "%1 rows: %2 created, ..."
constexpr int TextPreviewNote = 6447; // "Preview: nothing is written until Run"
constexpr int TextSaveResultsHint = 6448;
constexpr int TextRunHint = 6449;
constexpr int TextNoSpreadsheet = 6450; // "No spreadsheet chosen"
constexpr int TextDone = 6451;          // "Done: "
constexpr int TextReport = 6472;        // "Report…"
constexpr int TextReportHint = 6473;

// The series' messages in the text table.
namespace SeriesText {
constexpr int AtCell = 6400;           // "%1" line, "%2" column, "%3" column name, "%4" what
constexpr int AtLine = 6401;           // "%1" line, "%2" what
constexpr int MissingColumn = 6402;    // "%1" placeholder, "%2" where, "%3" the spreadsheet
constexpr int NoNameColumn = 6403;     // "%1" the spreadsheet
constexpr int ColumnTwice = 6404;      // "%1" column name
constexpr int NameTwice = 6405;        // "%1" name, "%2" the first line
constexpr int TemplateItself = 6406;   // "%1" name
constexpr int NotMade = 6407;          // "%1" configuration, "%2" reason
constexpr int NoRows = 6408;           // "%1" the spreadsheet
constexpr int ValueNotTaken = 6409;    // "%1" parameter, "%2" value, "%3" what it takes
constexpr int ControlCharacter = 6410; // "%1" character, "%2" position
constexpr int UnnamedColumnValue = 6411;
constexpr int TooManyRows = 6412;   // "%1" the most rows
constexpr int FieldTooLong = 6413;  // "%1" the most characters
constexpr int TooManyFields = 6414; // "%1" the most fields
constexpr int NotAFolder = 6415;    // "%1" name
constexpr int Created = 6416;
constexpr int Updated = 6417;
constexpr int Unchanged = 6418;
constexpr int Failed = 6419;
constexpr int MoreFieldsThanColumns = 6420;
constexpr int CertificateLink = 6422; // "%1" the template's certificate entry
constexpr int RewrittenOnly = 6423;
} // namespace SeriesText

// The parameter editor.
constexpr int TextSetCommunication = 400;        // "Set Communication"
constexpr int TextSetCommunicationSetting = 401; // "Set Communication Setting"
constexpr int TextParamEditorOK = 402;           // "OK"
constexpr int TextParamEditorCancel = 403;       // "Cancel"
constexpr int TextConfirmSaveCurrentConfiguration =
    404; // "Confirm and Save the current configuration"
constexpr int TextExitDiscardCurrentConfiguration =
    405; // "Exit and Discard the current configuration"
constexpr int TextSaveAnyway = 551;
// Followed by the panel's header: where a failed value hidden by the connection type lives.
constexpr int TextHiddenBySetting = 552;
// The panels' headers, in the order of ParamPanel (TLS: BrokerText::TlsPanelCaption).
constexpr int TextPanelSelectDevice = 4247;       // "Select Device"
constexpr int TextPanelEthernetConnection = 4250; // "Ethernet Connection"
constexpr int TextPanelProfibus = 1958;           // "PROFIBUS"
constexpr int TextPanelMqtt = 428;                // "MQTT"
constexpr int TextPanelEthernet = 455;            // "Ethernet"
constexpr int TextPanelNtp = 569;                 // "NTP (Network Time Protocol)"
constexpr int TextPanelWiFi = 478;                // "Wi-Fi"
constexpr int TextPanelMobile = 4150;             // "GSM / GPRS / LTE"
// Asked at OK when ParGen.xml changed on disk after the editor loaded it.
constexpr int TextParGenChangedElsewhere = 640;
constexpr int TextCertificateOverwrite = 1114;
constexpr int TextCertificateFilter = 1115;
constexpr int TextCertificateNotCopied = 1116;
constexpr int TextCertificateNameRefused = 1308;
constexpr int TextFillIn = 1710; // "%1" the fields
constexpr int TextToFill = 1711;
constexpr int TextShowPassword = 2000;
constexpr int TextBrokerFieldsMissing = 6605; // "%1" the fields
// "%1" the rows of the overlapping subscribe rules, "%2" the output bytes
constexpr int TextRulesOverlap = 6604;
constexpr int TextNeededForBroker = 6606;

// The broker connection test.
// The reason given when the connection ended without one from OpenSSL.
constexpr int TextConnectionClosed = 2034;

// Text indexes of the broker connection test (the parameter editor's block).
namespace BrokerText {
constexpr int Button = 1800;
constexpr int ButtonHint = 1801;
constexpr int WindowTitle = 1802;
constexpr int FirstStepName = 1803; // one per BrokerStep, in its order
constexpr int AllPassed = 1810;
constexpr int FailedAt = 1811;
constexpr int Cancelled = 1812;
constexpr int Skipped = 1813;
constexpr int NoAnswer = 1814;
constexpr int InvalidHost = 1815;
constexpr int NotFound = 1816;
constexpr int Found = 1817;
constexpr int InvalidPort = 1818;
constexpr int Connected = 1819;
constexpr int Refused = 1820;
constexpr int Unreachable = 1821;
constexpr int IsOff = 1822;
constexpr int TlsDetails = 1823;
constexpr int CertExpired = 1824;
constexpr int CertNotYetValid = 1825;
constexpr int CertOtherHost = 1826;
constexpr int CertNoAlternativeName = 7582; // "...no subject alternative name for %1 ..."
constexpr int CertUnknownAuthority = 1827;
constexpr int CertSelfSigned = 1828;
constexpr int CertNotVerified = 1829;
constexpr int CertNotChecked = 1830;
constexpr int CertFileUnreadable = 1831;
constexpr int WrongKeyPassword = 1832;
constexpr int KeyMismatch = 1833;
constexpr int CertExpiresSoon = 1834;
constexpr int ClientCertRequired = 1835;
constexpr int HandshakeFailed = 1836;
constexpr int Accepted = 1837;
constexpr int ConnectRefused = 1838;
constexpr int FirstConnackMeaning = 1839; // return codes 1 to 5
constexpr int ConnectionClosed = 1844;
constexpr int ExactClientId = 1845;
constexpr int Granted = 1846;
constexpr int SubscribeRefused = 1847;
constexpr int NoSubscribeRules = 1848;
constexpr int Sent = 1849;

// Captions reused from the editor's rows.
constexpr int TlsPanelCaption = 554;
constexpr int PublishConnectionCaption = 4226;
} // namespace BrokerText

// The topic editor.
constexpr int TextSetMQTTTopics = 700;             // "Set MQTT Topics"
constexpr int TextSetMQTTTopics2 = 701;            // "Set MQTT Topics"
constexpr int TextTopicEditorCancel = 703;         // "Cancel"
constexpr int TextCopyRow = 706;                   // "Copy Row"
constexpr int TextPasteRow = 707;                  // "Paste Row"
constexpr int TextConfirmSaveMQTTSet = 708;        // "Confirm and save the MQTT Set Topics List"
constexpr int TextExitWithoutSaveMQTT = 709;       // "Exit without save the MQTT Set Topics List"
constexpr int TextDeleteSelectedRowTable = 710;    // "Delete the Selected Row in the table"
constexpr int TextInsertRowTable = 711;            // "Insert a Row in the Table"
constexpr int TextCopyAllFieldsSelected = 712;     // "Copy all Fields of the Selected Row"
constexpr int TextPasteCopiedFieldsSelected = 713; // "Paste the Copied Fields in the Selected Row"
constexpr int TextDeleteRowQuestion = 723;
constexpr int TextRuleRow = 751;
// The texts of the warning about a list longer than the tables: "Warning! The list ",
constexpr int TextTooManyRulesBegin =
    762; // the list's name, " holds ", the count, and the rest of the sentence.
constexpr int TextTooManyRulesCount = 763;
constexpr int TextTooManyRulesEnd = 764;
constexpr int TextPublishTime = 789;
// The topic checks' messages, publish then subscribe: "!! [MQTT Publish] Data Type must be
// selected", ...
constexpr int TextPublishDataTypeMissing = 752;
constexpr int TextPublishIntDimension = 753;
constexpr int TextPublishFloatDimension = 754;
constexpr int TextPublishOtherDimension = 755;
constexpr int TextPublishPosition = 756; // followed by the largest allowed position
constexpr int TextPublishTemplateWrong = 778;
constexpr int TextPublishTopicMissing = 5020;
constexpr int TextPublishQos = 1170;
constexpr int TextPublishDataType = 1172;
constexpr int TextPublishLastByte = 1174;    // followed by the byte count
constexpr int TextPublishCheckBox = 1176;    // "%1": the attribute
constexpr int TextPublishTooManyRows = 1178; // named at the first rule past the limit
constexpr int TextSubscribeDataTypeMissing = 757;
constexpr int TextSubscribeIntDimension = 758;
constexpr int TextSubscribeFloatDimension = 759;
constexpr int TextSubscribeOtherDimension = 760;
constexpr int TextSubscribePosition = 761;
constexpr int TextSubscribeTemplateWrong = 780;
constexpr int TextSubscribeTopicMissing = 5021;
constexpr int TextSubscribeQos = 1171;
constexpr int TextSubscribeDataType = 1173;
constexpr int TextSubscribeLastByte = 1175;
constexpr int TextSubscribeCheckBox = 1177;
constexpr int TextSubscribeTooManyRows = 1179;
constexpr int TextIdenticalRules = 2036;
constexpr int TextRulesImported = 5055;
// Asked at OK when MQTT_Set_Topic.xml changed on disk after the editor loaded it.
constexpr int TextTopicsChangedElsewhere = 5080;
// The actions' names on the undo and redo entries.
constexpr int TextTypingInRow = 6241;
constexpr int TextPasteOfRows = 6242;
constexpr int TextPasteOfCells = 6243;
constexpr int TextCutOfRows = 6244;
constexpr int TextInsertOfRow = 6245;
constexpr int TextDeleteOfRow = 6246;
constexpr int TextMoveOfRows = 6247;
constexpr int TextFillDownOfRows = 6248;
constexpr int TextFillSeriesOfRows = 6249;
constexpr int TextPlacingOfRules = 6250;
constexpr int TextImportOf = 6251;
constexpr int TextSortBy = 6252;
constexpr int TextPasteOfRow = 6253;
constexpr int TextCutOfCells = 6254;
// Placing, the filter, sorting, a dropped file.
constexpr int TextRulesNotPlaced = 6255;
constexpr int TextNotPlacedNoSize = 6256;
constexpr int TextNotPlacedBitFields = 6257;
constexpr int TextNotPlacedNoRoom = 6258;
constexpr int TextRuleFilterHint = 6259;
constexpr int TextRulesShown = 6260;
constexpr int TextSortQuestion = 6261;
constexpr int TextDroppedFileQuestion = 6275;
constexpr int TextCsvImport = 6276;
constexpr int TextOptionChange = 6278;

// The topic editor's undo, redo and keyboard page.
// The captions (the undo and redo entries name the action: "Undo paste of 12 rows").
constexpr int TextUndo = 6220;
constexpr int TextUndoAction = 6221; // "%1" the action
constexpr int TextRedo = 6222;
constexpr int TextRedoAction = 6223; // "%1" the action
constexpr int TextCopy = 6224;
constexpr int TextCut = 6225;
constexpr int TextPaste = 6226;
constexpr int TextFillDown = 6227;
constexpr int TextFillSeries = 6228;
constexpr int TextPlace = 6229;
constexpr int TextFind = 6230;
constexpr int TextMoveUp = 6231;
constexpr int TextMoveDown = 6232;
constexpr int TextApply = 6233;
constexpr int TextNextTable = 6234;
constexpr int TextPreviousTable = 6235;
// The texts of the page beyond the commands' captions.
constexpr int TextKeysTitle = 6262;
constexpr int TextFirstGesture = 6263; // "keys<TAB>what they do", up to TextLastGesture
constexpr int TextLastGesture = 6271;
constexpr int TextKeyColumn = 6272;
constexpr int TextActionColumn = 6273;
constexpr int TextFieldUndo = 6277;

// The template dialog.
constexpr int TextTopicTitle = 1700;          // "Set Topic"
constexpr int TextTemplateTitle = 1701;       // "Set Template"
constexpr int TextTopicDescription = 1702;    // "Set Topic"
constexpr int TextTemplateDescription = 1703; // "Set Template"
constexpr int TextListKeywords = 1704;        // "List of keywords"
constexpr int TextKeyword = 1705;             // "Keyword"
constexpr int TextDescriptionKeyword = 1706;  // "Description of Keyword"
constexpr int TextTemplateOK = 1707;          // "OK"
constexpr int TextTemplateCancel = 1708;      // "Cancel"
constexpr int TextNoLineBreaks = 2001;
// The legend: each keyword a template may hold and what it means.
constexpr int TextValueKeywordMeaning = 6200;
constexpr int TextBitFieldKeyword = 6201;
constexpr int TextBitFieldKeywordMeaning = 6202;

// The byte map.
constexpr int TextOverlapBytes = 2010;
constexpr int TextPastCount = 2011;
constexpr int TextLegend = 2012;
constexpr int TextLegendRule = 2013;
constexpr int TextLegendShared = 2014;
constexpr int TextLegendOverlap = 2015;
constexpr int TextLegendPast = 2016;
constexpr int TextInputTitle = 5045;
constexpr int TextOutputTitle = 5046;
constexpr int TextInputByte = 5047;
constexpr int TextOutputByte = 5048;
constexpr int TextOverlap = 5052;
constexpr int TextBits = 5053;

// Rules to and from CSV; copy and paste of rules.
// The text indexes of the three messages of Paste Row.
constexpr int TextPasteRowUsed = 1100;
constexpr int TextPasteBadCopy = 1101;
constexpr int TextPasteNoCopy = 1102;
constexpr int TextTooManyRules = 1303;  // "%1" the most rules of a list
constexpr int TextFieldTooLong = 1304;  // "%1" the most characters
constexpr int TextTooManyFields = 1305; // "%1" the most fields
constexpr int TextNoRules = 1306;
constexpr int TextNotInPickList = 1307; // "%1" the value, "%2" the values taken
constexpr int TextRulesExported = 2035;
constexpr int TextRulesExport = 5040;
constexpr int TextRulesImport = 5041;
constexpr int TextExportHint = 5042;
constexpr int TextImportHint = 5043;
constexpr int TextCsvFilter = 5054;
constexpr int TextExportTitle = 5056;
constexpr int TextImportTitle = 5057;
// The texts of a paste's refusals.
constexpr int TextPasteNotInPickList = 6210; // row, column, value, the values taken
constexpr int TextPasteFieldTooLong = 6211;  // row, column, the most characters
constexpr int TextPastePastLastRow = 6212;   // row, the last row
constexpr int TextPasteUnknownColumn = 6213; // column, the columns
constexpr int TextPasteRuleRefused = 6214;   // row, column, the check's message
constexpr int TextPasteNothing = 6215;

// The device update.
constexpr int TextUpdateDeviceByEthernet = 1002;    // "Update Device by Ethernet (UDP)"
constexpr int TextUpdateDeviceUsingEthernet = 1003; // "Update Device Using the Ethernet Port"
constexpr int TextInsertIPAddressDevice = 1006;     // "Insert the IP Address of Device"
constexpr int TextSelectUpdateOptions = 1014;       // "Select Update Options"
// "Firmware + Configuration", then "Firmware" and "Configuration": the update options in the
// order of UpdateOption.
constexpr int TextUpdateOptionFirst = 1015;
constexpr int TextExecuteUpdateFirmware = 1020; // "Execute Update Firmware"
// "Insert first byte of IP Address", then the hints of the second to fourth byte.
constexpr int TextFirstAddressByteHint = 1021;
constexpr int TextSelectOperationDoUpdate = 1032; // "Select the operation to do in update"
constexpr int TextEnableDisablePossibilityRead =
    1033; // "Enable or disable the possibility to read back the Firmware/"
constexpr int TextExitWithoutDoUpdate = 1034; // "Exit without to do the Update"
constexpr int TextStartUpdateDevice = 1035;   // "Start the update of Device"
constexpr int TextDeviceNotFound = 1036;
constexpr int TextCheckIpAddress = 1037;
// Shown while the reachability test runs, followed by the address.
constexpr int TextTesting = 1038;
constexpr int TextWaitTitle = 1040;  // "Please wait"
constexpr int TextWaitingFor = 1041; // "Waiting for "
constexpr int TextToEnd = 1042;      // " to end..."
constexpr int TextSecondsOf = 1043;  // " s of at most "
constexpr int TextSeconds = 1044;    // " s"
// Followed by the path of the missing file.
constexpr int TextFirmwareMissingFile = 1060;
constexpr int TextUpdaterMissingFile = 1061;
constexpr int TextUpdaterNotStarted = 1062;
// Followed by the exit status.
constexpr int TextUpdaterEnded = 1063;
constexpr int TextUpdaterCrashed = 1064;
constexpr int TextUpdaterStillRuns = 1065;
constexpr int TextHandOverReportButton = 1070; // "Hand-over Report"
constexpr int TextSavePDFReportOpen =
    1071; // "Save a PDF report of the open configuration for the installa"
constexpr int TextHandOverReportWas = 1095; // "The hand-over report was saved in "%1""
// The verdict beside the status line, with its icon and colour.
constexpr int TextUpdateSucceeded = 6002;
constexpr int TextUpdateFailed = 6003;
constexpr int TextUpdateNotConfirmed = 6004;
// The address choices: the configuration's own address and the last one used.
constexpr int TextConfigurationAddress = 6005; // "%1 (configuration)"
constexpr int TextLastAddress = 6006;          // "%1 (last used)"
constexpr int TextAddressChoicesHint = 6007;
constexpr int TextBadAddressByte = 6008; // "Byte %1 of the address ("%2") is not a number..."
constexpr int TextStopWaitingHint = 6009;

// The hand-over report.
constexpr int TextTopic = 715;
constexpr int TextRetained = 716;
constexpr int TextQoS = 717;
constexpr int TextMnemonic = 718;
constexpr int TextTemplateColumn = 735;
constexpr int TextDataType = 737;
constexpr int TextSwap = 793;
constexpr int TextConfiguration = 1073;
constexpr int TextDate = 1074;
constexpr int TextProgramVersion = 1075;
constexpr int TextParameters = 1076;
constexpr int TextPublishRules = 1077;
constexpr int TextSubscribeRules = 1078;
constexpr int TextCertificates = 1079;
constexpr int TextFile = 1080;
constexpr int TextSubject = 1081;
constexpr int TextExpires = 1082;
constexpr int TextNoCertificate = 1083;
constexpr int TextGsdModules = 1084;
constexpr int TextModules = 1087;
constexpr int TextImages = 1088;
constexpr int TextImagesNotCurrent = 1089;
constexpr int TextReportOn = 1090;
constexpr int TextReportOff = 1091;
constexpr int TextNone = 1092;
constexpr int TextRow = 1093;
constexpr int TextCommissioningRecord = 1580;
constexpr int TextWhatLiveMonitorReceived = 1581;
constexpr int TextLastValue = 1583;
constexpr int TextReceived = 1584;
constexpr int TextMessages = 1585;
constexpr int TextRulesNeverSeen = 1586;
constexpr int TextEveryRuleWasSeen = 1587;
constexpr int TextProfibusAddress = 2200;
constexpr int TextConnectionType = 2201;
constexpr int TextCableAddress = 2202;
constexpr int TextBroker = 2203;
constexpr int TextDataExchange = 2204;
constexpr int TextMasterIsThePlc = 2205;
constexpr int TextMasterOutputs = 2206;
constexpr int TextMasterInputs = 2207;
constexpr int TextBytes = 2208;
constexpr int TextDirection = 2209;
constexpr int TextUsedBy = 2210;
constexpr int TextPublishRuleCount = 2211;
constexpr int TextSubscribeRuleCount = 2212;
constexpr int TextSignOff = 2213;
constexpr int TextSignOffStatement = 2214;
constexpr int TextInstaller = 2215;
constexpr int TextCustomer = 2216;
constexpr int TextName = 2217;
constexpr int TextCompany = 2218;
constexpr int TextSignature = 2219;
constexpr int TextPageOf = 2220;
constexpr int TextYes = 2221;
constexpr int TextNo = 2222;
constexpr int TextPublishWhen = 2223;
constexpr int TextOnChange = 2224;
constexpr int TextOnCommand = 2225;
constexpr int TextEvery = 2226;
constexpr int TextSwapBytes = 2227;
constexpr int TextSwapWords = 2228;
constexpr int TextRule = 2229;
constexpr int TextNote = 2230;
constexpr int TextPastByteCount = 2231;
constexpr int TextOverlaps = 2232;
constexpr int TextNotPlaced = 2233;
constexpr int TextReportBits = 2234;
constexpr int TextDhcp = 2235;
constexpr int TextReadByPublish = 2236;
constexpr int TextWrittenBySubscribe = 2237;
constexpr int TextPanelsInUse = 2238;
constexpr int TextSha256 = 2239;
constexpr int TextMapMarks = 2240;
constexpr int TextOverlapsMany = 2241;
constexpr int TextImagesCurrent = 2242;
constexpr int TextImagesStale = 2243;
constexpr int TextSeriesReportTitle = 6460;       // "A series of converters"
constexpr int TextSeriesReportSpreadsheet = 6461; // "Spreadsheet"
constexpr int TextConverters = 6462;              // "Converters"
constexpr int TextConverter = 6463;               // "Converter"
constexpr int TextAddresses = 6464;               // "Address / update address"
constexpr int TextClientId = 6465;                // "Client identifier"
constexpr int TextSeriesImages = 6466;            // "Images (SHA-256 of bank1.bin, bank2.bin)"
constexpr int TextSeriesLastUpdate = 6467;        // "Last update"
constexpr int TextNotUpdated = 6468;              // "not updated yet"
constexpr int TextNotCurrent = 6469;              // "missing or out of date"
constexpr int TextNotReadable = 6470;             // "cannot be read: %1"
constexpr int TextConverterCount = 6471;          // "Converters in the spreadsheet"
constexpr int TextSite = 6607;
constexpr int TextSerialNumber = 6608;
constexpr int TextFirmwareVersion = 6609;
constexpr int TextSignOffInstalled = 6610;
constexpr int TextSignOffNotInstalled = 6611;
constexpr int TextSignOffNotCompiled = 6612;
constexpr int TextAddressUpdated = 6613;
constexpr int TextNoUpdateRecorded = 6614;
constexpr int TextUpdateSummary = 6615;
constexpr int TextLastUpdate = 6616;
constexpr int TextDeviceAddress = 6617;
constexpr int TextSent = 6618;
constexpr int TextUpdater = 6619;
constexpr int TextReportUpdaterEnded = 6620;
constexpr int TextReportUpdaterCrashed = 6621;
constexpr int TextUpdaterStillRan = 6622;
constexpr int TextReportUpdaterNotStarted = 6623;
constexpr int TextImagesSent = 6624;
constexpr int TextCurrentImages = 6625;
constexpr int TextNotCurrentImages = 6626;
constexpr int TextSucceeded = 6627;
constexpr int TextFailed = 6628;
constexpr int TextSaveAsPdf = 6629;      // "Save as PDF…"
constexpr int TextRememberedHere = 6630; // "Remembered for this configuration ..."
constexpr int TextFullTexts = 6631;
constexpr int TextColumn = 6632;
constexpr int TextFullText = 6633;

// Text indexes of the live monitor (core messages, the window).
namespace MonitorText {
// Why a message was not decoded.
constexpr int NotBeginning = 1500;
constexpr int NotEnding = 1501;
constexpr int NotMatching = 1502;
constexpr int NotWholeNumber = 1503;
constexpr int NotHexNumber = 1504;
constexpr int NotDecimalNumber = 1505;
constexpr int NotBase64 = 1506;
constexpr int TooLarge = 1507;
constexpr int Binary = 1508;
constexpr int InvalidUtf8 = 1509;
constexpr int BitFieldTemplate = 1510;
constexpr int OutOfRange = 1511;
constexpr int NoValueInTemplate = 1512;
// Sending a test value.
constexpr int SendBitFields = 1513;
constexpr int SendNoRule = 1514;
constexpr int SendWildcard = 1515;
constexpr int SendBadQos = 1516;
constexpr int SendRefused = 1517;
constexpr int ConnectionLost = 1519;
// The connection.
constexpr int Connecting = 1523;
constexpr int Connected = 1524;
constexpr int Stopped = 1525;
constexpr int NotConnected = 1526;
// The window.
constexpr int WindowTitle = 1530;
constexpr int FirstColumn = 1531; // rule, mnemonic, topic, last value, since, count, rate
constexpr int Unmatched = 1538;
constexpr int Pause = 1542;
constexpr int Resume = 1543;
constexpr int Clear = 1544;
constexpr int Export = 1545;
constexpr int ExportFilter = 1546;
constexpr int Exported = 1547;
constexpr int NotSeenFor = 1548;
constexpr int SecondsSuffix = 1549;
constexpr int WatchSubscribeRules = 1550;
constexpr int Connect = 1551;
constexpr int Disconnect = 1552;
constexpr int SendingAllowed = 1553;
constexpr int SendValue = 1554;
constexpr int Send = 1555;
constexpr int SendQuestion = 1556;
constexpr int SendTopic = 1557;
constexpr int SendPayload = 1558;
constexpr int SendQosRetained = 1559;
constexpr int Retained = 1560;
constexpr int NotRetained = 1561;
constexpr int SentLine = 1562;
constexpr int NotSentLine = 1563;
constexpr int SentList = 1564;
constexpr int PlotTitle = 1565;
constexpr int Never = 1566;
constexpr int PerSecond = 1567;
constexpr int NoMatch = 1568;
constexpr int PublishRow = 1569;
constexpr int SubscribeRow = 1570;
constexpr int ButtonCaption = 1571;
constexpr int ButtonHint = 1572;
constexpr int SendPickRule = 1573;
constexpr int AgeSeconds = 1574;
constexpr int AgeMinutes = 1575;
constexpr int AgeHours = 1576;
constexpr int Ended = 1577;
constexpr int Paused = 1578;
// Reconnection.
constexpr int Reconnecting = 6800; // reason, seconds, try
constexpr int Reconnections = 6801;
constexpr int BeforeGap = 6802;
constexpr int NoConnection = 6803;
} // namespace MonitorText

// The command-line tool.
constexpr int TextNothingSaved = 6000;      // "nothing was saved; correct the rules in step 3..."
constexpr int TextSavedAnyway = 6001;       // "saved anyway (--force); the device cannot be..."
constexpr int TextImageBytes = 6010;        // "%1: %2 bytes"
constexpr int TextTestingConnection = 6011; // "Testing the connection to %1 ..."
constexpr int TextAnswers = 6012;           // "%1 answers"
constexpr int TextWritten = 6013;           // "%1 written"
constexpr int TextStarting = 6014;          // "Starting %1"
constexpr int TextNoAnswer = 6017;          // "%1 %2 did not answer the echo requests"
constexpr int TextNoEchoSent = 6018;        // "%1: no echo request could be sent to "%2" ..."
constexpr int TextNotStarted = 6019;        // "%1: the updater could not be started"
constexpr int TextStillRuns = 6020;         // "The updater still runs after %1 s; ..."
constexpr int TextEndedAbnormally = 6021;
constexpr int TextEndedWithStatus = 6022; // "The updater ended with exit status %1"
constexpr int TextNothingWritten = 6023;  // "nothing was written; correct this in %1 (or ..."
constexpr int TextCompiledAnyway = 6024;  // "compiled anyway (--force); correct this in %1"
constexpr int TextStepCommunication = 6025;
constexpr int TextStepTopics = 6026;

// The configuration lock.
constexpr int TextBeingChanged = 6027; // "%1: the configuration is being changed by another..."
constexpr int TextUnknownProgram = 6028;
constexpr int TextUnknownHost = 6029;

// Why New Configuration refuses a name.
constexpr int TextNameNotValid = 105;      // "Error! Name project is not valid"
constexpr int TextEmptyNameNotValid = 107; // "Error! Name Project is not valid"
constexpr int TextNameFolderExists = 106;  // "... not valid because directory already exists"
constexpr int TextNameFileExists = 7580;   // "... not valid because a file of that name ..."
constexpr int TextNameLinkExists = 7581;   // "... not valid because a link of that name ..."
constexpr int TextBareNameFolder = 7583;   // ""%1" is the configuration folder %2"

// Why a device's address got no echo request, or no answer.
constexpr int TextAddressNotAllowed = 7584; // "%1: %2 is not allowed as a device's address..."
constexpr int TextAddressUnspecified = 7585;
constexpr int TextAddressMulticast = 7586;
constexpr int TextAddressReserved = 7587;
constexpr int TextAddressBroadcast = 7588;
constexpr int TextNoRoute = 7589;          // "%1: there is no route to %2 ..."
constexpr int TextAddressNotDotted = 7590; // "%1: "%2" is not a dotted IPv4 address ..."
constexpr int TextEchoNotPermitted = 7591; // "%1: this user may not send ICMP echo ..."

// The parameter rows' captions and hints, panel by panel. A caption that several rows show has
// one name. An address row's byte hints are four in a row: the name is the first byte's.
constexpr int TextParamTypeCaption = 4248; // "Type", of the device and of the Wi-Fi mode
constexpr int TextParamDeviceTypeHint = 4249;
constexpr int TextParamDeviceNameCaption = 4251; // "Device Name (Hostname)"
constexpr int TextParamDeviceNameHint = 4252;
// "Obtain an IP Address Automatically (DHCP for Cable Connection)", then for Wi-Fi.
constexpr int TextParamDhcpCableCaption = 4253;
constexpr int TextParamDhcpCableHint = 4254;
constexpr int TextParamDhcpWiFiCaption = 4255;
constexpr int TextParamDhcpWiFiHint = 4256;
constexpr int TextParamEnableDnsCaption = 4257; // "Enable DNS"
constexpr int TextParamEnableDnsHint = 4258;
constexpr int TextParamPrimaryDnsCaption = 4263; // "Primary DNS"
constexpr int TextParamPrimaryDnsFirstByteHint = 4259;
constexpr int TextParamSecondaryDnsCaption = 4264; // "Secondary DNS"
constexpr int TextParamSecondaryDnsFirstByteHint = 4265;
constexpr int TextParamProfibusIdCaption = 1959; // "ID Device"
constexpr int TextParamProfibusIdHint = 1960;
constexpr int TextParamBaudrateCaption = 1961; // "Baudrate"
constexpr int TextParamBaudrateHint = 1962;
constexpr int TextParamBytesInCaption = 1963; // "Number Byte In"
constexpr int TextParamBytesInHint = 1964;
constexpr int TextParamBytesOutCaption = 1965; // "Number Byte Out"
constexpr int TextParamBytesOutHint = 1966;
constexpr int TextParamMqttServerUrlCaption = 429; // "Server URL"
constexpr int TextParamMqttServerUrlHint = 430;
constexpr int TextParamMqttServerPortCaption = 431; // "Server Port"
constexpr int TextParamMqttServerPortHint = 432;
constexpr int TextParamClientIdCaption = 433; // "Client ID"
constexpr int TextParamClientIdHint = 434;
constexpr int TextParamKeepAliveCaption = 435; // "Keep Alive (seconds)"
constexpr int TextParamKeepAliveHint = 436;
constexpr int TextParamCleanSessionCaption = 437; // "Clean Session"
constexpr int TextParamCleanSessionHint = 438;
constexpr int TextParamWillFlagCaption = 439; // "Will Flag"
constexpr int TextParamWillFlagHint = 440;
constexpr int TextParamWillTopicCaption = 441; // "Topic Name Will"
constexpr int TextParamWillTopicHint = 442;
constexpr int TextParamWillMessageCaption = 443; // "Message Will"
constexpr int TextParamWillMessageHint = 444;
constexpr int TextParamWillRetainedCaption = 445; // "Retained Will"
constexpr int TextParamWillRetainedHint = 446;
constexpr int TextParamWillQosCaption = 447; // "QoS Will"
constexpr int TextParamWillQosHint = 448;
// The caption is BrokerText::PublishConnectionCaption.
constexpr int TextParamPublishConnectionHint = 4227;
constexpr int TextParamConnectionTopicCaption = 4228; // "Topic Name Connection"
constexpr int TextParamConnectionTopicHint = 4229;
constexpr int TextParamConnectionMessageCaption = 4230; // "Message Connection"
constexpr int TextParamConnectionMessageHint = 4231;
constexpr int TextParamConnectionRetainedCaption = 4232; // "Retained Connection"
constexpr int TextParamConnectionRetainedHint = 4233;
constexpr int TextParamMqttUsernameCaption = 449; // "Username"
constexpr int TextParamMqttUsernameHint = 450;
constexpr int TextParamPasswordCaption = 451; // "Password", of MQTT and of Wi-Fi
constexpr int TextParamMqttPasswordHint = 452;
constexpr int TextParamSingleSubscribeCaption = 4269; // "Enable Single Subscribe for each Topics"
constexpr int TextParamSingleSubscribeHint = 4270;
constexpr int TextParamIpAddressCaption = 456; // "IP Address", of Ethernet and of Wi-Fi
constexpr int TextParamEthernetAddressFirstByteHint = 457;
constexpr int TextParamSubnetMaskCaption = 461; // "SubNet Mask", of Ethernet and of Wi-Fi
constexpr int TextParamEthernetMaskFirstByteHint = 462;
constexpr int TextParamGatewayCaption = 466; // "Gateway", of Ethernet and of Wi-Fi
constexpr int TextParamEthernetGatewayHint = 467;
constexpr int TextParamEthernetGatewayFirstByteHint = 468;
constexpr int TextParamTlsEnableCaption = 555; // "Enable TLS"
constexpr int TextParamTlsEnableHint = 556;
constexpr int TextParamServerAuthCaption = 557; // "Server Authentication"
constexpr int TextParamServerAuthHint = 558;
constexpr int TextParamServerCertificateCaption = 559; // "Server Certificate"
constexpr int TextParamServerCertificateHint = 560;
constexpr int TextParamClientAuthCaption = 561; // "Client Authentication"
constexpr int TextParamClientAuthHint = 562;
constexpr int TextParamCaCertificateCaption = 536; // "CA Certificate"
constexpr int TextParamCaCertificateHint = 537;
constexpr int TextParamClientCertificateCaption = 563; // "Client Certificate"
constexpr int TextParamClientCertificateHint = 564;
constexpr int TextParamClientKeyCaption = 565; // "Client Key"
constexpr int TextParamClientKeyHint = 566;
constexpr int TextParamClientKeyPasswordCaption = 567; // "Client Key Password"
constexpr int TextParamClientKeyPasswordHint = 568;
constexpr int TextParamNtpServerCaption = 570; // "Server URL"
constexpr int TextParamNtpServerHint = 571;
constexpr int TextParamNtpPollTimeCaption = 572; // "Poll Time (seconds)"
constexpr int TextParamNtpPollTimeHint = 573;
constexpr int TextParamWiFiAddressFirstByteHint = 489;
constexpr int TextParamWiFiMaskFirstByteHint = 493;
constexpr int TextParamWiFiGatewayHint = 497;
constexpr int TextParamWiFiGatewayFirstByteHint = 498;
constexpr int TextParamSsidCaption = 5139; // "SSID"
constexpr int TextParamSsidHint = 502;
constexpr int TextParamSecureTypeCaption = 504; // "Secure Type"
constexpr int TextParamSecureTypeHint = 505;
constexpr int TextParamWiFiPasswordHint = 503;
constexpr int TextParamWiFiDhcpCaption = 506; // "Enable DHCP"
constexpr int TextParamWiFiDhcpHint = 507;
constexpr int TextParamDhcpFirstAddressCaption = 508; // "DHCP First IP Address"
constexpr int TextParamDhcpFirstAddressFirstByteHint = 509;
constexpr int TextParamDhcpMaskCaption = 513; // "DHCP SubNet Mask"
constexpr int TextParamDhcpMaskFirstByteHint = 514;
constexpr int TextParamLeaseTimeCaption = 518; // "Lease Time (seconds)"
constexpr int TextParamLeaseTimeHint = 519;
constexpr int TextParamMaxClientCaption = 520; // "Max Client"
constexpr int TextParamMaxClientHint = 521;
constexpr int TextParamChannelCaption = 522; // "Channel"
constexpr int TextParamChannelHint = 523;
constexpr int TextParamPinCaption = 4151; // "PIN"
constexpr int TextParamPinHint = 4152;
constexpr int TextParamApnCaption = 4153; // "APN"
constexpr int TextParamApnHint = 4154;
constexpr int TextParamAuthTypeCaption = 4220; // "Authentication Type"
constexpr int TextParamAuthTypeHint = 4221;
constexpr int TextParamSimUsernameCaption = 4222; // "Username"
constexpr int TextParamSimUsernameHint = 4223;
constexpr int TextParamSimPasswordCaption = 4224; // "Password"
constexpr int TextParamSimPasswordHint = 4225;
constexpr int TextParamSecondSimCaption = 524; // "Enable Second SIM (SIM 2)"
constexpr int TextParamSecondSimHint = 525;
constexpr int TextParamPin2Caption = 5234; // "PIN 2"
constexpr int TextParamPin2Hint = 526;
constexpr int TextParamApn2Caption = 5236; // "APN 2"
constexpr int TextParamApn2Hint = 527;
constexpr int TextParamAuthType2Caption = 528; // "Authentication Type 2"
constexpr int TextParamAuthType2Hint = 529;
constexpr int TextParamSimUsername2Caption = 530; // "Username 2"
constexpr int TextParamSimUsername2Hint = 531;
constexpr int TextParamSimPassword2Caption = 532; // "Password 2"
constexpr int TextParamSimPassword2Hint = 533;
constexpr int TextParamMainSimCaption = 534; // "Main SIM"
constexpr int TextParamMainSimHint = 535;

// How the parameters' pick lists show their entries (the others show them as stored).
constexpr int TextOnlyEthernetCable = 480;      // "Only Ethernet Cable "
constexpr int TextEthernetCableAndWiFi = 481;   // "Ethernet Cable + Wi-Fi"
constexpr int TextEthernetCableAndMobile = 482; // "Ethernet Cable + Mobile Connection"
constexpr int TextAuthenticationNone = 484;     // "None"
constexpr int TextPapOrChap = 485;              // "PAP or CHAP"
constexpr int TextStation = 486;                // "Station"
constexpr int TextUnsecured = 487;              // "Unsecured"
constexpr int TextAutoSearch = 488;             // "Auto Search"

// The parameter checks' messages. An address has four in a row, one per byte: the name is the
// first byte's ("Error Ethernet!! IP Address 1 must be between 0 and 255", then 2 to 4).
// "Error DNS (Cable Connection)!! DNS 1 ...", the primary DNS's; "(Wi-Fi Connection)", the
// secondary's.
constexpr int TextCableDnsByteOutOfRange = 538;
constexpr int TextWiFiDnsByteOutOfRange = 542;
constexpr int TextEthernetAddressByteOutOfRange = 576;
constexpr int TextEthernetMaskByteOutOfRange = 580;
constexpr int TextEthernetGatewayByteOutOfRange = 584;
constexpr int TextWiFiAddressByteOutOfRange = 546;
constexpr int TextWiFiMaskByteOutOfRange = 4271;
constexpr int TextWiFiGatewayByteOutOfRange = 4275;
constexpr int TextDhcpFirstAddressByteOutOfRange = 4279;
constexpr int TextDhcpMaskByteOutOfRange = 4283;
constexpr int TextLeaseTimeOutOfRange = 4287;
// "Error WiFi - IP Address 1 !! IP Address 1 must be ...": a station's own address.
constexpr int TextStationAddressByteOutOfRange = 4288;
constexpr int TextStationMaskByteOutOfRange = 4292;
constexpr int TextStationGatewayByteOutOfRange = 4296;
constexpr int TextNtpPollTimeOutOfRange = 618;
constexpr int TextProfibusIdOutOfRange = 1967;
constexpr int TextBytesInOutOfRange = 1968;
constexpr int TextBytesOutOutOfRange = 1969;

// The rule columns' captions and hints; a hint's name says its list. The captions of the
// hand-over report's rule tables (TextTopic, TextRetained, ...) are the publish list's too.
constexpr int TextPublishRowNumberColumn = 714; // "N"
constexpr int TextPublishTopicHint = 719;
constexpr int TextPublishRetainedHint = 720;
constexpr int TextPublishQosHint = 721;
constexpr int TextPublishDataTypeHint = 740;
constexpr int TextPublishDimensionColumn = 738; // "Dimension"
constexpr int TextPublishDimensionHint = 741;
constexpr int TextPublishPositionColumn = 739; // "Position"
constexpr int TextPublishPositionHint = 742;
constexpr int TextPublishTemplateHint = 736;
constexpr int TextOnChangeColumn = 781; // "OnChange"
constexpr int TextOnChangeHint = 782;
constexpr int TextOnCommandColumn = 783; // "OnCMD"
constexpr int TextOnCommandHint = 786;
constexpr int TextOnTimerColumn = 784; // "OnTimer"
constexpr int TextOnTimerHint = 787;
constexpr int TextTimeMsColumn = 785; // "Time(ms)"
constexpr int TextTimeMsHint = 788;
constexpr int TextPublishSwapHint = 795;
constexpr int TextSwapWordColumn = 794; // "Swap Word", of both lists
constexpr int TextPublishSwapWordHint = 796;
constexpr int TextPublishMnemonicHint = 722;
constexpr int TextSubscribeRowNumberColumn = 724; // "N"
constexpr int TextSubscribeTopicColumn = 725;     // "Topic"
constexpr int TextSubscribeTopicHint = 729;
constexpr int TextSubscribeQosColumn = 727; // "QoS"
constexpr int TextSubscribeQosHint = 731;
constexpr int TextSubscribeDataTypeColumn = 743; // "Data Type"
constexpr int TextSubscribeDataTypeHint = 747;
constexpr int TextSubscribeDimensionColumn = 744; // "Dimension"
constexpr int TextSubscribeDimensionHint = 748;
constexpr int TextSubscribePositionColumn = 745; // "Position"
constexpr int TextSubscribePositionHint = 749;
constexpr int TextSubscribeTemplateColumn = 746; // "Template"
constexpr int TextSubscribeTemplateHint = 750;
constexpr int TextSubscribeSwapHint = 797;
constexpr int TextSubscribeSwapWordHint = 798;
constexpr int TextSubscribeMnemonicColumn = 728; // "Mnemonic"
constexpr int TextSubscribeMnemonicHint = 732;
// The columns this model never shows.
constexpr int TextIpAddressColumn = 765;         // "IP Address"
constexpr int TextHexColumn = 766;               // "Hex"
constexpr int TextInputTemplateColumn = 767;     // "Input Template"
constexpr int TextChannelColumn = 768;           // "Channel"
constexpr int TextSubscribeRetainedColumn = 769; // "Retained"
constexpr int TextPortColumn = 770;              // "Port"
constexpr int TextTypeColumn = 771;              // "Type"
// Why the topic file is not well-formed XML, worded from libxml2's error (see the table in
// topics/topic_file_reader.cpp); the message names the file, line and column before it.
namespace XmlFaultText {
constexpr int TagMismatch = 7500;
constexpr int UndeclaredEntity = 7501; // the entity's name
constexpr int BadEncoding = 7502;
constexpr int UnsupportedVersion = 7503;
constexpr int ColonInAttributeName = 7504;
constexpr int ExtraContent = 7505;
constexpr int PrematureEnd = 7506;
constexpr int InvalidCharacter = 7507;
constexpr int UnknownEncoding = 7508; // the declared encoding
constexpr int InvalidName = 7509;     // the name
constexpr int DocumentType = 7510;
constexpr int StartTagExpected = 7511;
constexpr int LessThanInValue = 7512;
constexpr int AttributeTwice = 7513; // the attribute's name
constexpr int TagNotClosed = 7514;
} // namespace XmlFaultText

// Message boxes, questions and features shared by the windows.
// The message boxes' titles.
constexpr int TextError = 1110;
constexpr int TextWarning = 1111;
constexpr int TextInformation = 1112;
constexpr int TextConfirm = 1113;
// The shared question of the editors.
constexpr int TextUnsavedChanges = 1130;
constexpr int TextFeatureNotLoaded = 1452; // "A part of the program cannot be loaded: ..."
constexpr int TextInput = 2030;
constexpr int TextReplacedWhileRunning = 7200; // "The program was replaced ... start it again."

// Errors as the core throws them, worded where they are shown (AppError).
constexpr int TextAtLineAndColumn = 7300;   // "%1, line %2, column %3: %4"
constexpr int TextFileTooLargeBytes = 7301; // "is too large (%1 bytes; at most %2 are accepted)"
constexpr int TextCannotBeRead = 7302;      // "cannot be read (%1)"
constexpr int TextIsSymbolicLink =
    7303; // "is a symbolic link; files of a configuration are never r ..."
constexpr int TextIsDirectoryNotFile = 7304;      // "is a directory, not a file"
constexpr int TextIsNotPlainFile = 7305;          // "is not a plain file"
constexpr int TextFileTooLarge = 7306;            // "is too large (more than %1 bytes)"
constexpr int TextCannotBeWritten = 7307;         // "cannot be written (%1)"
constexpr int TextCannotWriteIsDirectory = 7308;  // "cannot be written (is a directory)"
constexpr int TextCannotWriteNotPlainFile = 7309; // "cannot be written (not a plain file)"
constexpr int TextCannotWriteReadOnly = 7310;     // "cannot be written (the file is read-only)"
constexpr int TextCannotWriteImmutable =
    7311; // "cannot be written (%1: the file is marked immutable)"
constexpr int TextCannotWriteReadOnlyBecause =
    7312;                                     // "cannot be written (%1: the file is read-only)"
constexpr int TextCannotWriteNoFolder = 7313; // "cannot be written (the folder cannot be created)"
constexpr int TextFolderCannotBeCreated = 7314; // "the folder cannot be created (%1)"
constexpr int TextRecordingStopped = 7593;      // "%1; the recording stopped there: the file ..."
constexpr int TextPlacedNotConfirmed = 7592;    // "was written and is in place, but the system ..."
constexpr int TextCannotBeSynced = 7315;        // "cannot be synced to the disk (%1)"
constexpr int TextNotWellFormedXml = 7316;      // "not well-formed XML"
constexpr int TextHoldsDoctype =
    7317; // "holds a document type declaration (<!DOCTYPE ...>), whic ..."
constexpr int TextTooManyAttributes = 7318; // "an element has more than %1 attributes"
constexpr int TextNestedTooDeep = 7319;     // "elements are nested more than %1 levels deep"
constexpr int TextEncodingMismatch = 7320;  // "is written in %1 but declares the encoding "%2""
constexpr int TextEncodingNotRead =
    7321; // "declares the encoding "%1", which the program does not r ..."
constexpr int TextCannotWriteNotDirectory = 7322; // "cannot be written (not a directory)"
constexpr int TextNotConfigurationFolder = 7323;  // "is not a configuration folder"
constexpr int TextNotAFolder = 7324;              // "is not a folder"
constexpr int TextRowHasNoUpdateAddress = 7325;   // "the row has no UpdateAddress"
constexpr int TextResultsFileTooLarge = 7326;     // "the file is larger than a results file can be"
constexpr int TextNotResultsFile =
    7327; // "is no results file of a series (its first column is not  ..."
constexpr int TextMqttImageNoTopic =
    7328; // "%1, row %2: the topic is missing (the MQTT image cannot  ..."
constexpr int TextMqttImageQosNotNumber =
    7329; // "%1, row %2: the QoS "%3" is not a whole number (the MQTT ..."
constexpr int TextMqttImageTooLarge =
    7330; // "The MQTT image needs %1 bytes, but the device holds at m ..."
constexpr int TextNotCertificateFile =
    7331; // "is not a file of the configuration's Certificates folder ..."
constexpr int TextValueNotXmlCharacter =
    7332; // "not written: the value of %1 holds the character %2, whi ..."
constexpr int TextRuleFieldNotXmlCharacter =
    7333; // "not written: %1 of row %2 of %3 holds the character %4,  ..."
constexpr int TextRuleFieldTooLong =
    7334; // "not saved: %1 row %2, "%3" holds %4 characters, more tha ..."
constexpr int TextTopicFileTooLarge =
    7335;                          // "not saved: the file would be %1 bytes, more than the %2  ..."
constexpr int TextCsvEmpty = 7336; // "the file is empty: the header row with the column names  ..."
constexpr int TextCsvLineNoColumn = 7337;  // "line %1 (no column "%2" in the file): %3"
constexpr int TextCsvColumnFault = 7338;   // ""%1": %2"
constexpr int TextCsvUnknownColumn = 7339; // "unknown column "%1" (the columns are %2)"
constexpr int TextCsvListTooLong = 7343; // "the list would hold %1 rules; a list holds at most %2"
constexpr int TextNothingImported =
    7344; // "nothing imported: a rule already in the configuration fa ..."
constexpr int TextCsvNotUtf8 =
    7345; // "line %1: the text is not UTF-8 (save the file as "CSV UT ..."
constexpr int TextRootHoldsNoList = 7346; // "the root element %1 holds no %2 list"
constexpr int TextCommentHoldsNoList =
    7347; // "the comment that begins the document holds no %1 list"
constexpr int TextFirstNodeHoldsNoList =
    7348; // "the first node of the document (%1) holds no %2 list"
constexpr int TextRowMissingAttribute =
    7349; // "row %1 of %2 has no %3 attribute, which every row needs"
constexpr int TextNotHandoverRecord = 7350;      // "is not a hand-over record"
constexpr int TextUnreadableUpdateRecord = 7351; // "holds an update record it cannot read"
constexpr int TextSettingsNotSaved =
    7352; // "the settings are not saved: a value holds a character th ..."
constexpr int TextLockIsFolder =
    7353; // "is a folder where the configuration's lock file belongs; ..."
constexpr int TextCannotLock = 7354; // "the configuration cannot be locked for writing"
constexpr int TextGsdTooManyModules =
    7355; // "The data sizes %1 and %2 would need %3 GSD modules; at m ..."
constexpr int TextFirmwareMissingNothingWritten =
    7356; // "the firmware file is missing, so the firmware cannot be  ..."
constexpr int TextNoSuchConfigurationDirectory = 7357; // "%1: no such configuration directory"
constexpr int TextNotLanguageFile =
    7358; // "not a language file: its bytes do not follow the encodin ..."
constexpr int TextNoSuchFolder = 7359;  // "no such folder"
constexpr int TextZipCannotRead = 7360; // "zip: cannot read the archive"
constexpr int TextNoRuleInRows = 7361;  // "no %1 rule in the rows given"

// What the command-line tool prints of its jobs (the windows show their own).
constexpr int TextExistsUseForce = 7362;    // "%1 exists; use --force to replace it"
constexpr int TextRulesWrittenTo = 7363;    // "%1 %2 rules written to %3"
constexpr int TextRulesIn = 7364;           // "%1 %2 rules in %3"
constexpr int TextPlaceDimension = 7365;    // "its Dimension is not a whole number of at least 1"
constexpr int TextPlaceBitFields = 7366;    // "the bit fields of its template say where it writes"
constexpr int TextPlaceNoRoom = 7367;       // "no run of free bytes is long enough"
constexpr int TextRowNotPlaced = 7368;      // "%1 row %2 not placed: %3"
constexpr int TextSendSubscribeRule = 7369; // "subscribe rule %1: %2"
constexpr int TextSendNeedsYes = 7370;      // "not sent: add --yes to send it"
constexpr int TextNotSent = 7371;           // "not sent: %1"
constexpr int TextTestValueSent = 7372;     // "sent"
constexpr int TextConnectedAgain = 7373;    // "connected again (reconnection %1)"
constexpr int TextSeriesCompileFailed = 7374;  // "%1: compile failed: %2"
constexpr int TextSeriesCompiledOf = 7375;     // "compiled %1 of %2"
constexpr int TextSeriesAlreadyUpdated = 7376; // "%1: already updated (skipped)"
constexpr int TextSeriesUpdateAt = 7377;       // "%1: update at %2: %3"
constexpr int TextSeriesStopped = 7378;     // "stopped at the first failure (--keep-going goes on)"
constexpr int TextSeriesNotCompiled = 7379; // "not compiled"
constexpr int TextSeriesDryRunNote = 7380;  // " (dry run: nothing was written)"
constexpr int TextSeriesNoUpdate =
    7381; // "no converter was updated: a row failed (--keep-going upd ..."
constexpr int TextSeriesCompiled = 7382;   // "%1: compiled"
constexpr int TextRowPlacedAt = 7383;      // "%1 row %2: Position %3"
constexpr int TextNamedIsDirectory = 7384; // "%1 is a directory"

// Faults of the program's own making (a check of its invariants); named all the same.
constexpr int TextNoCompiledImages = 7385;         // "There are no compiled images to write"
constexpr int TextParamImageTooSmallBuffer = 7386; // "The parameter image does not fit its buffer"
constexpr int TextMqttImageRuleCounts =
    7387; // "MQTT image: the rule counts do not match the rule lists"
constexpr int TextMqttImagePastEnd = 7388; // "MQTT image: a write would pass the image's end"
constexpr int TextMqttImageTextArea =
    7389; // "MQTT image: the text area does not match its layout (off ..."
constexpr int TextMqttImageNotLaidOut = 7390;     // "MQTT image: the records were not laid out"
constexpr int TextParameterWrongKind = 7391;      // "The parameter %1 is not of the kind asked for"
constexpr int TextUnknownParameter = 7392;        // "Unknown parameter %1"
constexpr int TextUnknownUpdateOption = 7393;     // "Unknown update option %1"
constexpr int TextNoCertificateField = 7394;      // "No certificate field shows %1"
constexpr int TextFileIsGone = 7395;              // "the file is gone"
constexpr int TextSeriesUpdaterStillRuns = 7396;  // "%1 still runs after %2 s"
constexpr int TextSeriesUpdaterAbnormal = 7397;   // "%1 ended abnormally"
constexpr int TextSeriesUpdaterExitStatus = 7398; // "%1 ended with exit status %2"
constexpr int TextInsertPastLastRow = 7460;       // row, the last row
constexpr int TextDeleteRowsQuestion = 7461;      // the rows, as 6–8
constexpr int TextDeleteOfRows = 7462;
constexpr int TextInsertOfRows = 7463;
constexpr int TextRulesNotPlacedCount = 7464; // not placed, selected
constexpr int TextPlacingOfRule = 7465;
constexpr int TextMoveOfRow = 7466;
constexpr int TextExecuteUpdateConfiguration = 7467;
constexpr int TextMonitorBrokerFieldsMissing = 7468; // the fields' captions
constexpr int TextConnectionLostPlain = 7469;
constexpr int TextWindowTitle = 7470;        // the main window's title
constexpr int TextProductDescription = 7471; // under the software code
constexpr int TextDecimalSeparator =
    7472; // the language's decimal separator in figures the program writes

// The device images read back (image_reader): why bytes are refused, each at an offset.
constexpr int TextImageEndsEarly = 7700;
constexpr int TextImageGoesOn = 7701;
constexpr int TextImageChecksum = 7702;
constexpr int TextImageUnexpectedValue = 7703;
constexpr int TextImageAddressOutside = 7704;
constexpr int TextImageTextNotEnded = 7705;
constexpr int TextImageTextNotUtf8 = 7706;
constexpr int TextImageTextLength = 7707;
constexpr int TextImageTableOutside = 7708;
constexpr int TextImageUnknownMode = 7709;
constexpr int TextImageReferenceMismatch = 7710;
constexpr int TextImageNegativeCount = 7711;

// A series' checks of its columns, cells and rows before anything is written.
constexpr int TextSeriesMissingColumns = 7800;
constexpr int TextSeriesColumnIgnored = 7801;
constexpr int TextSeriesColumnNearMiss = 7802;
constexpr int TextSeriesValueTooLong = 7803;
constexpr int TextSeriesRulesTooLarge = 7804;
constexpr int TextSeriesClientIdShared = 7805;
constexpr int TextSeriesIpShared = 7806;
constexpr int TextSeriesProfibusShared = 7807;
constexpr int TextSeriesBadUpdateAddress = 7808;
constexpr int TextSeriesFilledControl = 7809;
constexpr int TextPublishTopicWildcard = 7810;
constexpr int TextSubscribeTopicWildcard = 7811;
constexpr int TextSeriesRuleFieldTooLong = 7813;
constexpr int TextSeriesAllInstalled = 7814;
constexpr int TextSeriesNotAllInstalled = 7815;
constexpr int TextSeriesConfigurationMissing = 7816;
