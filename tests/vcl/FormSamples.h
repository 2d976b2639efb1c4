#pragma once
// Form texts shared by the text, binary and streaming tests.

namespace vcltest {

// A form as the host's designer writes it, with controls of classes this library does not know
// beside two gauges (one nested in a panel).
inline constexpr const char* kDesignerForm = R"(object Form1: TForm1
  Left = 192
  Top = 107
  Width = 544
  Height = 375
  Caption = 'Customer '#39'orders'#39
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold, fsItalic]
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object Button1: TButton
    Left = 8
    Top = 8
    Anchors = [akLeft, akTop]
    Caption = '&OK'
    TabOrder = 0
    OnClick = Button1Click
  end
  object Image1: TImage
    Picture.Data = {
      07544269746D6170
      0A0B0C}
  end
  object Grid1: TStatusBar
    Panels = <
      item
        Width = 50
      end
      item [2]
        Text = 'Ready'
      end>
    Ratio = 1.5
    Scale = 1e3
    Weight = 2.5s
    Price = 15000c
    When = 45000.5d
    Memo.Strings = (
      'first line'
      'second line')
    Empty = ()
    NoItems = <>
    Nothing = nil
  end
  object Gauge1: TGaugeComponent
    Caption = 'Fuel'
    Count = 3
    Left = 24
    Top = 16
  end
  object Panel1: TPanel
    object Gauge2: TGaugeComponent
      Gauge = gkSmall
    end
  end
end
)";

// A form of the designer's newer versions, as it writes one whose names need it: the UTF-8
// mark, names beyond ASCII for classes, objects, dotted properties, events and set elements,
// a string in its UTF-8 characters and two frames that each own a Gauge1.
inline constexpr const char* kUtf8Form =
    "\xEF\xBB\xBF"
    "object FormularioPrincipal: TFormularioPrincipal\n"
    "  Caption = 'Configuraci'#243'n'\n"
    "  object Tama\xC3\xB1oModoTactilCtrl: TcxDBSpinEdit\n"
    "    Properties.OnChange = Tama\xC3\xB1oCambiado\n"
    "    Marco.Tama\xC3\xB1o = 3\n"
    "    Estilos = [Negrita, Cursiva\xC3\xB1]\n"
    "  end\n"
    "  object ButtonDin\xC3\xA2mico: TButton\n"
    "    OnClick = A\xC3\xB1"
    "adirDocumentosButtonClick\n"
    "  end\n"
    "  inline Frame1: TDsnFrame\n"
    "    inherited Gauge1: TGaugeComponent\n"
    "      Caption = 'Ventas'\n"
    "    end\n"
    "  end\n"
    "  inline Frame2: TDsnFrame\n"
    "    object Panel1: TPanel\n"
    "      inherited Gauge1: TGaugeComponent\n"
    "        Caption = 'Existencias'\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "  object \xD0\x94\xD0\xB0\xD1\x82\xD1\x87\xD0\xB8\xD0\xBA"
    "1: TLabel\n"
    "  end\n"
    "end\n";

}  // namespace vcltest
