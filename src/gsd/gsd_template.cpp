#include "gsd/gsd_template.h"

// The GSD file line for line, lines ended by "\n" (written as CR LF). Placeholders:
// {Street} {Town} {Country} {Phone} {Fax} {EMail} complete a line of the header box, which
// is then padded with blanks and closed by "*" in column 85; {M} {I} {O} {I+O} are numbers;
// a line holding only {Modules} or {Slots} becomes the module or slot lines (none for 0).
// clang-format off
const char* const GsdTemplate = R"GSD(;
;*********************** PROFIBUS Slave / MQTT - Converter **************************
;* ================================================================================ *
;*                                                                                  *
;* Vendor:   Tarvix                                                                 *
;*           {Street}
;*           {Town}
;*           {Country}
;*           Tel. : {Phone}
;*           FAX. : {Fax}
;*           eMail: {EMail}
;*                                                                                  *
;* ================================================================================ *
;*                                                                                  *
;* Function:       PROFIBUS Slave / MQTT - Converter                                *
;*                                                                                  *
;*                                                                                  *
;* Order Number : QD40283                                                           *
;*                                                                                  *
;*                                                                                  *
;************************************************************************************


#Profibus_DP


;====================================================================================
;==== Prm-Text-Def-List =============================================================
;====================================================================================

PrmText=1
Text(0)="disable"
Text(1)="enable"
EndPrmText

PrmText  = 2
Text(0)  = "clock up"
Text(1)  = "clock down"
EndPrmText

PrmText  = 3
Text(1)  = "10"
Text(2)  = "20"
Text(3)  = "30"
Text(4)  = "40"
Text(5)  = "50"
EndPrmText


;=====================================================================================
;==== Ext-User-Prm-Data-Def-List =====================================================
;=====================================================================================

ExtUserPrmData=1 "[SlotNumber]"
Unsigned8 0 0-32
EndExtUserPrmData

ExtUserPrmData=2 "Diagnostic Alarm"
Bit(0) 0 0-1
Prm_Text_Ref=1
EndExtUserPrmData

ExtUserPrmData=3 "Process Alarm"
Bit(1) 0 0-1
Prm_Text_Ref=1
EndExtUserPrmData

ExtUserPrmData=4 "Counter mode"
Unsigned8 0 0-1
Prm_Text_Ref=2
EndExtUserPrmData

ExtUserPrmData=5 "Counter timebase (ms)"
Unsigned8 1 1-5
Prm_Text_Ref=3
EndExtUserPrmData

ExtUserPrmData=6 "Counter high-limit"
Unsigned16 65535 0-65535
EndExtUserPrmData

ExtUserPrmData=7 "Counter low-limit"
Unsigned16 0 0-65535
EndExtUserPrmData


;=====================================================================================
;==== General DP Keywords ============================================================
;=====================================================================================

GSD_Revision = 5
Vendor_Name = "Tarvix"
Model_Name = "QD40283"
Revision = "1.00"
Ident_Number = 0xAFE7
Protocol_Ident = 0
Station_Type = 0
FMS_supp = 0
Hardware_Release = "V1.00"
Software_Release = "V1.00"
Redundancy = 0
Repeater_Ctrl_Sig = 2
24V_Pins = 0


;==============================================================================
;==== Supported baudrates =====================================================
;==============================================================================

9.6_supp = 1
19.2_supp = 1
45.45_supp = 1
93.75_supp = 1
187.5_supp = 1
500_supp = 1
1.5M_supp = 1
3M_supp = 1
6M_supp = 1
12M_supp = 1

MaxTsdr_9.6=15
MaxTsdr_19.2=15
MaxTsdr_45.45=15
MaxTsdr_93.75=15
MaxTsdr_187.5=15
MaxTsdr_500=15
MaxTsdr_1.5M=20
MaxTsdr_3M=35
MaxTsdr_6M=50
MaxTsdr_12M=95


;==============================================================================
;==== Slave specific values ===================================================
;==============================================================================

OrderNumber="QD40283"
Slave_Family = 9@Tarvix@QD40283
Implementation_Type = "VPC3+"
Info_Text="Tarvix: PROFIBUS Slave / MQTT - Converter"
Bitmap_Device = "DPV0_1N"
Bitmap_SF="DPV0_1S"

Freeze_Mode_supp=1
Sync_Mode_supp=1
Fail_Safe=1
Auto_Baud_supp=1
Set_Slave_Add_supp=0

Min_Slave_Intervall=6

Modular_Station=1
Max_Module={M}
Modul_Offset=1
Max_Input_Len={I}
Max_Output_Len={O}
Max_Data_Len={I+O}
Max_Diag_Data_Len=15

WD_Base_1ms_supp = 1
Publisher_supp = 1

;==============================================================================
;==== User-Prm-Data ===========================================================
;==============================================================================

Max_User_Prm_Data_Len = 12
Ext_User_Prm_Data_Const(0)= 0x00,0x00,0x00

;==============================================================================
;==== Modulstatus =============================================================
;==============================================================================

Unit_Diag_Area = 24 - 25
Value(1)= "Slot 1: Module error"
Value(2)= "Slot 1: Wrong module"
Value(3)= "Slot 1: No module"
Unit_Diag_Area_End
Unit_Diag_Area = 26 - 27
Value(1)= "Slot 2: Module error"
Value(2)= "Slot 2: Wrong module"
Value(3)= "Slot 2: No module"
Unit_Diag_Area_End


;==============================================================================
;==== Module-Definition-List ==================================================
;==============================================================================

{Modules}



SlotDefinition
{Slots}
EndSlotDefinition




)GSD";
// clang-format on

// The maker's address lines of the header box.
const QList<std::pair<const char*, const char*>> GsdVendorLines = {
    {"{Street}", "Via Example 1"},
    {"{Town}", "00100 Example Town (EX)"},
    {"{Country}", "Example Region - Italy"},
    {"{Phone}", "+39 000 0000000"},
    {"{Fax}", "+39 000 0000001"},
    {"{EMail}", "support@tarvix.example"},
};
