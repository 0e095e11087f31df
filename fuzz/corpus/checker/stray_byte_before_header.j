fun±ôn
function hetioe