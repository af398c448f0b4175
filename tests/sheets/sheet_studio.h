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
        {7, VksE50, 0, 1, "VTR", "VTR"},   {8, Vks550, 4, 1, "ENG", "ENG"}, {9, FourWire, 0, 0, "FW1", "FW1"}, {10, Telephone, 0, 0, "TEL", "TEL"},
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
    // Keys on every kind of panel: several talk levels and swap keys on the
    // main rows, two-word and one-word expansion keys, talk and listen
    // assignment keys, special keys of a 30-key panel, one-key panels.
    struct Key {
        int port, key, level, label;
    };
    constexpr int kListen = 0;  // level 0 below: the key's listen word
    const Key keys[] = {
        {1, 1, 1, 2},   {1, 1, 2, 201}, {1, 1, kListen, 2},  {1, 2, 1, 9},    {1, 2, kListen, 9},
        {1, 17, 1, 3},  {1, 17, kListen, 3},                 {1, 33, 1, 3},   {1, 33, kListen, 13},
        {1, 34, 1, 201}, {1, 34, kListen, 201},              {1, 52, kListen, 10},
        {2, 1, 1, 3},   {2, 1, kListen, 3},
        {3, 1, 1, 1},   {3, 1, 2, 4},   {3, 1, 3, 201}, {3, 1, kListen, 1},  {3, 12, 1, 10}, {3, 12, kListen, 10},
        {4, 1, 1, 1},   {4, 1, kListen, 1},  {4, 13, 1, 5},  {4, 17, kListen, 9},  {4, 31, 1, 202},
        {5, 1, 1, 9},   {5, 1, kListen, 9},  {5, 17, 1, 265}, {5, 33, 1, 1},  {5, 34, kListen, 2},
        {5, 35, 1, 201}, {5, 52, 1, 3},
        {6, 1, 1, 2},   {6, 1, kListen, 2},  {6, 33, 1, 1},  {6, 33, kListen, 1}, {6, 34, kListen, 3},
        {7, 1, 1, 3},   {7, 1, kListen, 3},
        {8, 1, 1, 1},   {8, 1, kListen, 1},  {8, 33, 1, 2},  {8, 33, kListen, 3},  {8, 53, 1, 9},
        {8, 63, 1, 201}, {8, 73, 1, 1},  {8, 74, kListen, 5},
    };
    for (const Key& k : keys) {
        if (k.level == kListen) img.SetKeyListenLabel(k.port, k.key, k.label);
        else img.SetKeyTalkLabel(k.port, k.key, k.level, k.label);
    }
    // Inward codes on the two interfaces that decode DTMF.
    struct Code {
        int port, code, slot, label;
    };
    const Code codes[] = {
        {10, 10, 1, 1}, {10, 10, 2, 201}, {10, 10, kListen, 1}, {10, 11, 1, 201}, {10, 11, kListen, 201},
        {10, 25, 1, 3}, {10, 59, kListen, 2},
        {9, 12, 1, 5},  {9, 12, 2, 6},    {9, 12, 3, 265},      {9, 12, kListen, 5},
    };
    for (const Code& c : codes) {
        if (c.slot == kListen) img.SetInwardCodeListenLabel(c.port, c.code, c.label);
        else img.SetInwardCodeTalkLabel(c.port, c.code, c.slot, c.label);
    }
}

}  // namespace sheetcheck
