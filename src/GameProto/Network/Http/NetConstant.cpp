/*
 * Answers where the game server is, from two sources: the deployment settings, which are read
 * afresh on each call, and the device preferences, which keep an address between runs.
 * GetServerUrl joins the two and may write to the preferences while it answers. HasServer and
 * GetRegion go through it, so they follow the remembered address and can also be the call that
 * stores it. The test address has a preference key of its own and does not affect the others.
 */
#include "GameProto/Network/Http/NetConstant.h"

#include "GameMain/DeploymentSettings.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/KeyValueStore.h"

namespace GameProto::NetConstant {
namespace {

constexpr char ServerUrlKey[] = "init_server_url";
constexpr char TestServerUrlKey[] = "test_server_url";

void Remember(const char* key, const std::string& url) {
    Preferences().SetString(key, url);
    Preferences().Save();
}

} // namespace

// One call can both drop and replace: with an ftp address stored and a server named by the
// deployment, the stored one is removed, the local copy cleared, and the block below stores and
// returns the deployment's address.
std::string GetServerUrl() {
    std::string url = Preferences().GetString(ServerUrlKey);
    if (!url.empty() && !IsWebAddress(url)) {
        // Requests carry the device's GUID: they go to a web server or nowhere.
        Log::Warning("The stored server address is no http or https address, and is dropped");
        Preferences().Remove(ServerUrlKey);
        Preferences().Save();
        url.clear();
    }
    if (url.empty()) {
        url = GetOnlineUrl();
        // An empty address is not stored, so a device without a server asks the deployment again
        // on the next call.
        if (!url.empty())
            Remember(ServerUrlKey, url);
    }
    return url;
}

bool HasServer() {
    return !GetServerUrl().empty();
}

std::string GetOnlineUrl() {
    return Deployment().serverUrl;
}

std::string GetCdnUrl() {
    return Deployment().cdnUrl;
}

// Searches the base address for the deployment's fragments in the order us, ap, eu. An address
// that holds both the us and the ap fragment therefore counts as "us".
std::string GetRegion() {
    const std::string url = GetServerUrl();
    const auto names = [&url](const std::string& fragment) {
        // Finding an empty text succeeds at position 0, so without the first test an unset
        // fragment would claim every address.
        return !fragment.empty() && url.find(fragment) != std::string::npos;
    };
    if (names(Deployment().regionUs))
        return "us";
    if (names(Deployment().regionAp))
        return "ap";
    // "us" is also the answer when no fragment matches or there is no server.
    return names(Deployment().regionEu) ? "eu" : "us";
}

std::string GetApiVersion() {
    return API_VERSION;
}

std::string GetAppKey() {
    return Deployment().appKey;
}

std::string TestServerUrl() {
    return Preferences().GetString(TestServerUrlKey, Deployment().testUrl);
}

void UpdateTestServerUrl(const std::string& url) {
    Remember(TestServerUrlKey, url);
}

const std::map<std::string_view, std::string_view>& CountryRegions() {
    // Built on the first call and kept until the program ends, so the returned reference and the
    // views into the literals stay valid. The map sorts by key: Oceania comes before SouthAmerica,
    // whatever the order here. Adjacent literals join with nothing between them, so each line but
    // a continent's last must end in a comma, or two countries would merge into one entry.
    static const std::map<std::string_view, std::string_view> regions = {
        {"Africa", "DZ|阿尔及利亚,AO|安哥拉,BJ|贝宁,BW|博茨瓦纳,BF|布基纳法索,BI|布隆迪,CV|佛得角,"
                   "CM|喀麦隆,CF|中非,TD|乍得,KM|科摩罗,CG|刚果（布）,CD|刚果（金）,CI|科特迪瓦,"
                   "DJ|吉布提,EG|埃及,GQ|赤道几内亚,ER|厄立特里亚,SZ|斯威士兰,ET|埃塞俄比亚,GA|加蓬,"
                   "GM|冈比亚,GH|加纳,GN|几内亚,GW|几内亚比绍,KE|肯尼亚,LS|莱索托,LR|利比里亚,"
                   "LY|利比亚,MG|马达加斯加,MW|马拉维,ML|马里,MR|毛里塔尼亚,MU|毛里求斯,MA|摩洛哥,"
                   "MZ|莫桑比克,NA|纳米比亚,NE|尼日尔,NG|尼日利亚,RW|卢旺达,ST|圣多美和普林西比,SN|塞内加尔,"
                   "SC|塞舌尔,SL|塞拉利昂,SO|索马里,ZA|南非,SS|南苏丹,SD|苏丹,TZ|坦桑尼亚,"
                   "TG|多哥,TN|突尼斯,UG|乌干达,ZM|赞比亚,ZW|津巴布韦,RE|留尼汪,EH|西撒哈拉"},
        {"Asia", "AF|阿富汗,AM|亚美尼亚,AZ|阿塞拜疆,BH|巴林,BD|孟加拉国,BT|不丹,BN|文莱,"
                 "KH|柬埔寨,CN|中国,CY|塞浦路斯,GE|格鲁吉亚,IN|印度,ID|印度尼西亚,IR|伊朗,"
                 "IQ|伊拉克,IL|以色列,JP|日本,JO|约旦,KZ|哈萨克斯坦,KW|科威特,KG|吉尔吉斯斯坦,"
                 "LA|老挝,LB|黎巴嫩,MY|马来西亚,MV|马尔代夫,MN|蒙古,MM|缅甸,NP|尼泊尔,"
                 "KP|朝鲜,OM|阿曼,PK|巴基斯坦,PS|巴勒斯坦,PH|菲律宾,QA|卡塔尔,SA|沙特阿拉伯,"
                 "SG|新加坡,KR|韩国,LK|斯里兰卡,SY|叙利亚,TJ|塔吉克斯坦,TH|泰国,TL|东帝汶,"
                 "TR|土耳其,TM|土库曼斯坦,AE|阿联酋,UZ|乌兹别克斯坦,VN|越南,YE|也门,HK|香港,"
                 "MO|澳门,TW|台湾,CX|圣诞岛,CC|科科斯群岛,IO|英属印度洋领地"},
        {"Europe", "AL|阿尔巴尼亚,AD|安道尔,AT|奥地利,BY|白俄罗斯,BE|比利时,BA|波黑,BG|保加利亚,"
                   "HR|克罗地亚,CZ|捷克,DK|丹麦,EE|爱沙尼亚,FI|芬兰,FR|法国,DE|德国,"
                   "GR|希腊,HU|匈牙利,IS|冰岛,IE|爱尔兰,IT|意大利,LV|拉脱维亚,LI|列支敦士登,"
                   "LT|立陶宛,LU|卢森堡,MT|马耳他,MD|摩尔多瓦,MC|摩纳哥,ME|黑山,NL|荷兰,"
                   "MK|北马其顿,NO|挪威,PL|波兰,PT|葡萄牙,RO|罗马尼亚,RU|俄罗斯,SM|圣马力诺,"
                   "RS|塞尔维亚,SK|斯洛伐克,SI|斯洛文尼亚,ES|西班牙,SE|瑞典,CH|瑞士,UA|乌克兰,"
                   "GB|英国,VA|梵蒂冈,FO|法罗群岛"},
        {"NorthAmerica", "AG|安提瓜和巴布达,BS|巴哈马,BB|巴巴多斯,BZ|伯利兹,CA|加拿大,CR|哥斯达黎加,CU|古巴,"
                         "DM|多米尼克,DO|多米尼加,SV|萨尔瓦多,GD|格林纳达,GT|危地马拉,HT|海地,HN|洪都拉斯,"
                         "JM|牙买加,MX|墨西哥,NI|尼加拉瓜,PA|巴拿马,KN|圣基茨和尼维斯,LC|圣卢西亚,TT|特立尼达和多巴哥,"
                         "US|美国"},
        {"SouthAmerica", "AR|阿根廷,BO|玻利维亚,BR|巴西,CL|智利,CO|哥伦比亚,EC|厄瓜多尔,GY|圭亚那,"
                         "PY|巴拉圭,PE|秘鲁,SR|苏里南,UY|乌拉圭,VE|委内瑞拉"},
        {"Oceania", "AU|澳大利亚,FJ|斐济,KI|基里巴斯,MH|马绍尔群岛,FM|密克罗尼西亚,NR|瑙鲁,NZ|新西兰,"
                    "PW|帕劳,PG|巴布亚新几内亚,WS|萨摩亚,SB|所罗门群岛,TO|汤加,TV|图瓦卢,VU|瓦努阿图,"
                    "CK|库克群岛,NU|纽埃"},
    };
    return regions;
}

} // namespace GameProto::NetConstant
