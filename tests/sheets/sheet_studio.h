#pragma once
// A small studio for the editing sheets: stations with expansion and
// assignment panels, interfaces of every application kind, a trunk, party
// lines and fixed groups with members, attachments, inward codes and keys.
#include <cstdio>
#include <string>

#include "model/CodeTables.h"
#include "model/ConfigImage.h"

namespace sheetcheck {

inline void BuildStudio(CConfigImage& img) {
    using namespace model::portfn;
    for (int p = 1; p <= 200; ++p) {
        img.SetPortFunction(p, None);
        img.ClearPortSettings(p);
        img.ClearPortRelations(p);
    }
    for (int id = 201; id <= 400; ++id) img.ClearLabelDefined(id);
    img.ClearCardTypes();
    img.ClearInterfaceTypes();
    img.SetFrameModel(0);
    img.SetCardType(1, 8);
    img.SetCardType(9, 8);
    img.SetCardType(17, 10);  // the trunk card
    struct Port {
        int port, function, xp, ap;
        const char* talk;
        const char* listen;
    };
    const Port ports[] = {
        {1, Vks720, 2, 0, "DIR", "DIR"},   {2, Vks41, 0, 0, "CAM1", "CAM1"}, {3, Vks760, 0, 0, "PROD", "PRDL"},
        {4, Vks835, 0, 0, "AUD", "AUD"},   {5, Vks730, 0, 2, "TD", "TD"},    {6, Vks834, 1, 0, "FLR", "FLR"},
        {7, VksE50, 0, 1, "VTR", "VTR"},   {9, FourWire, 0, 0, "FW1", "FW1"}, {10, Telephone, 0, 0, "TEL", "TEL"},
        {11, TelephoneIfb, 0, 0, "TIFB", "TIFB"}, {12, TwoWirePartyLine, 0, 0, "2W", "2WL"},
        {13, IfbOutPgmIn, 0, 0, "IFB", "IFB"},    {14, TwoWayRadio, 0, 0, "RAD", "RAD"},
        {15, Camera, 0, 0, "CCU", "CCU"},         {17, InterframeTrunk, 0, 0, "TRK", "TRK"},
    };
    for (const Port& p : ports) {
        img.SetPortFunction(p.port, p.function);
        img.ApplyPortFunctionDefaults(p.port);
        img.SetExpansionPanelCount(p.port, p.xp);
        img.SetAssignmentPanelCount(p.port, p.ap);
        img.SetLabelText(p.port, p.talk, 1);
        img.SetLabelText(p.port, p.listen, 2);
    }
    img.SetLabelDescription(1, "Director");
    img.SetDtmfDecoding(10);
    img.SetDtmfDecoding(9);
    for (int id : {201, 202, 265, 266, 297}) img.SetLabelDefined(id);
    img.SetLabelText(201, "PL1", 1);
    img.SetLabelText(201, "PL1", 2);
    img.AddPartyLineMember(201, 1);
    img.AddPartyLineMember(201, 9);
    img.AddPartyLineMember(202, 3);
    img.AddFixedGroupMember(265, 1);
    img.AddFixedGroupMember(265, 2);
    img.AddFixedGroupMember(266, 10);
    img.AddAttachment(1, 201);
    img.AddAttachment(9, 261);
    img.SetRouteSource(281, 1);
    img.SetRouteDestination(281, 9);
    img.SetInwardCodeTalkLabel(10, 10, 0, 1);
    img.SetInwardCodeTalkLabel(10, 11, 0, 201);
    img.SetKeyTalkLabel(1, 1, 0, 2);
    img.SetKeyListenLabel(1, 1, 2);
    img.SetKeyTalkLabel(1, 2, 0, 201);
    img.SetKeyTalkLabel(5, 1, 0, 9);
}

}  // namespace sheetcheck
